#pragma once
#include <type_traits>
#include <utility>

#include "operations/uiseam.h"

// The UI seam as the application fills it, with the workspace's editors,
// notice windows and picture manager; the centres' openers and the desktop
// are left empty (tests set them with TSeamEntry).
void InstallWorkspaceSeam();

// Sets one entry of the installed seam; the old one comes back when the
// scope ends.
template <class F>
class TSeamEntry {
public:
    TSeamEntry(F TUiSeam::*entry, std::type_identity_t<F> value) : m_entry(entry), m_old(UiSeam::Get().*entry)
    {
        set(std::move(value));
    }
    ~TSeamEntry() { set(std::move(m_old)); }
    TSeamEntry(const TSeamEntry&) = delete;
    TSeamEntry& operator=(const TSeamEntry&) = delete;

private:
    void set(F value)
    {
        TUiSeam seam = UiSeam::Get();
        seam.*m_entry = std::move(value);
        UiSeam::Install(std::move(seam));
    }
    F TUiSeam::*m_entry;
    F m_old;
};

// Sets one entry of the installed seam for the rest of the test program.
template <class F>
void SetSeamEntry(F TUiSeam::*entry, std::type_identity_t<F> value)
{
    TUiSeam seam = UiSeam::Get();
    seam.*entry = std::move(value);
    UiSeam::Install(std::move(seam));
}

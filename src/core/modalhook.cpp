/*
 * Holds the queue of dialog scripts, the strict switch and the count of refused dialogs for the
 * whole process. Strict mode is only stored here; callers act on it and report a refusal through
 * countUnscripted.
 */
#include "core/modalhook.h"

#include <QList>

namespace {
struct State {
    QList<ModalScript> scripts;
    bool strict = false;
    int unscripted = 0;
};
State& state()
{
    static State s;
    return s;
}
}  // namespace

void ModalHook::push(ModalScript script)
{
    state().scripts.append(std::move(script));
}

int ModalHook::pending()
{
    return int(state().scripts.size());
}

void ModalHook::clear()
{
    state().scripts.clear();
}

void ModalHook::setStrict(bool on)
{
    state().strict = on;
}

bool ModalHook::strict()
{
    return state().strict;
}

int ModalHook::unscripted()
{
    return state().unscripted;
}

ModalScript ModalHook::takeScript()
{
    // Scripts leave in the order they were pushed. The result must be tested before use, as
    // calling an empty std::function throws.
    return state().scripts.isEmpty() ? ModalScript() : state().scripts.takeFirst();
}

void ModalHook::countUnscripted()
{
    ++state().unscripted;
}

#pragma once
#include <functional>
#include <utility>

// The one listener a manager calls after its current record changed. Only
// the most recently registered listener is kept: a details page replaces
// the one before it, and whichever page goes away empties the slot.
class TRecordChangeSlot {
public:
    using Listener = std::function<void()>;

    void Set(Listener listener) { m_listener = std::move(listener); }
    void Clear() { m_listener = nullptr; }
    bool IsSet() const { return static_cast<bool>(m_listener); }

    // Runs the listener, if any. A copy runs, so the listener may replace
    // or clear the slot while it runs.
    void Notify() const
    {
        if (Listener run = m_listener)
            run();
    }

private:
    Listener m_listener;
};

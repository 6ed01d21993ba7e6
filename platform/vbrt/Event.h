#pragma once
// Event / RaiseEvent / WithEvents. Handlers run synchronously in connection order; a handler
// may connect, disconnect (itself or others) or raise the same event again while it runs.
// A handler disconnected during a raise is not called afterwards; one connected during a
// raise is first called by the next raise. Errors raised by a handler reach the raiser.
#include <functional>
#include <memory>
#include <utility>
#include <vector>

// Qt defines `slots` as a macro; this header may follow a Qt header.
#pragma push_macro("slots")
#undef slots

namespace vb {

class Connection {
public:
    Connection() = default;
    explicit Connection(std::function<void()> disconnect) : m_disconnect(std::move(disconnect)) {}
    Connection(Connection&& o) noexcept : m_disconnect(std::exchange(o.m_disconnect, {})) {}
    Connection& operator=(Connection&& o) noexcept
    {
        if (this != &o) {
            Disconnect();
            m_disconnect = std::exchange(o.m_disconnect, {});
        }
        return *this;
    }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    ~Connection() { Disconnect(); }

    void Disconnect()
    {
        if (auto d = std::exchange(m_disconnect, {}))
            d();
    }
    bool Connected() const { return static_cast<bool>(m_disconnect); }

private:
    std::function<void()> m_disconnect;
};

template <class... Args>
class Event {
    struct Slot {
        std::function<void(Args...)> fn;
        bool alive = true;
    };
    struct State {
        std::vector<std::shared_ptr<Slot>> slots;
    };

public:
    Event() : m_state(std::make_shared<State>()) {}
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;
    ~Event()
    {
        for (auto& s : m_state->slots)
            s->alive = false;
    }

    [[nodiscard]] Connection Connect(std::function<void(Args...)> fn)
    {
        auto slot = std::make_shared<Slot>(Slot{std::move(fn), true});
        m_state->slots.push_back(slot);
        std::weak_ptr<State> weakState = m_state;
        std::weak_ptr<Slot> weakSlot = slot;
        return Connection([weakState, weakSlot] {
            auto st = weakState.lock();
            auto sl = weakSlot.lock();
            if (!sl)
                return;
            sl->alive = false;
            if (!st)
                return;
            auto& v = st->slots;
            for (auto it = v.begin(); it != v.end(); ++it)
                if (*it == sl) {
                    v.erase(it);
                    break;
                }
        });
    }

    // RaiseEvent.
    void Raise(Args... args) const
    {
        if (m_state->slots.empty())
            return;            // nobody listens: nothing to keep alive or to copy
        auto state = m_state;  // keeps the slots alive if the publisher dies in a handler
        auto snapshot = state->slots;
        for (auto& s : snapshot)
            if (s->alive)
                s->fn(args...);
    }
    void operator()(Args... args) const { Raise(args...); }

    std::size_t HandlerCount() const { return m_state->slots.size(); }

private:
    std::shared_ptr<State> m_state;
};

}  // namespace vb

#pragma pop_macro("slots")

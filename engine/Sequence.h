#pragma once
#include <coroutine>
#include <cstdint>
#include <functional>
#include <string>
#include <type_traits>

namespace engine {

class Component;

// What a suspended sequence waits for.
struct SeqWait {
    enum class Kind { None, GameTime, RealTime, NextFrame, Until, Child };
    Kind kind = Kind::None;
    double until = 0;                 // GameTime / RealTime: resume when the clock is >= until
    uint64_t frame = 0;               // NextFrame: resume in a frame after this one
    std::function<bool()> predicate;  // Until
    uint64_t child = 0;               // Child: resume when that sequence has ended
};

// A timed sequence, written as a coroutine returning Seq and started with Component::StartSequence.
// It runs at once up to its first wait and ends when its owner is destroyed or deactivated.
class Seq {
  public:
    struct promise_type {
        SeqWait wait;
        uint64_t id = 0;
        Component* owner = nullptr;
        Seq get_return_object() { return Seq(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };
    using Handle = std::coroutine_handle<promise_type>;

    Seq() = default;
    explicit Seq(Handle h) : handle_(h) {}
    Seq(Seq&& other) noexcept : handle_(other.handle_) { other.handle_ = nullptr; }
    Seq& operator=(Seq&& other) noexcept;
    Seq(const Seq&) = delete;
    ~Seq();

    Handle Release() {
        Handle h = handle_;
        handle_ = nullptr;
        return h;
    }

    // Awaiting a sequence inside another starts it (same owner) and resumes when it has ended.
    bool await_ready() const noexcept { return false; }
    bool await_suspend(Handle parent);
    void await_resume() const noexcept {}

  private:
    Handle handle_ = nullptr;
};

// The id of a started sequence; 0 is "none".
struct SeqHandle {
    uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
};

struct WaitAwaiter {
    SeqWait wait;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Seq::Handle h) { h.promise().wait = std::move(wait); }
    void await_resume() const noexcept {}
};

struct WaitUntilAwaiter {
    std::function<bool()> predicate;
    bool await_ready() const { return predicate(); }
    void await_suspend(Seq::Handle h);
    void await_resume() const noexcept {}
};

// Waits S seconds of game time (scaled), S seconds of real time, one frame, or until a condition holds
// (checked once a frame where sequences resume).
WaitAwaiter Wait(double seconds);
WaitAwaiter WaitRealtime(double seconds);
WaitAwaiter NextFrame();
WaitUntilAwaiter WaitUntil(std::function<bool()> predicate);
// GCC 12 destroys the temporaries of a co_await expression twice when the sequence is destroyed while
// it waits there: a condition written in place that owns memory (a captured string, list or handle)
// would be freed twice. Such a condition is named first (`auto ready = [...] {...}; co_await
// WaitUntil(ready);`); one that owns nothing may be written in place.
template <class F>
requires(!std::is_same_v<std::decay_t<F>, std::function<bool()>>) WaitUntilAwaiter WaitUntil(F&& predicate) {
    static_assert(
        std::is_lvalue_reference_v<F> || std::is_trivially_destructible_v<std::remove_reference_t<F>>,
        "a WaitUntil condition that owns captured state must be a named variable");
    return WaitUntil(std::function<bool()>(predicate));
}

// The runner of all sequences and delayed calls (frame step 7).
class Sequences {
  public:
    static SeqHandle Start(Component* owner, Seq seq);
    static void Stop(SeqHandle handle);
    static void StopAll(Component* owner);
    static bool IsRunning(SeqHandle handle);
    static size_t Count();
    // Resumes every sequence whose wait is over; runs due delayed calls.
    static void ResumeDue();

    static void Invoke(Component* owner, const std::string& name, double delay, std::function<void()> fn);
    static void CancelInvoke(Component* owner, const std::string& name);
    static bool IsInvoking(const Component* owner, const std::string& name);
    static void CancelAllInvokes(Component* owner);
    static void Clear();
};

}  // namespace engine

/*
 * Runs coroutine sequences and delayed calls from one shared static state. Start takes over the
 * coroutine frame, records it and resumes it up to its first wait; the awaiters store that wait in
 * the promise, and ResumeDue later tests it and resumes the sequence. A sequence that ends or is
 * stopped first has its handle nulled, and Sweep erases the record once no resume is in progress,
 * so indexes stay valid meanwhile. Waiting sequences move on only when ResumeDue is called.
 */
#include "engine/Sequence.h"

#include <algorithm>
#include <exception>
#include <vector>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/ProcessState.h"
#include "engine/Time.h"

namespace engine {
namespace {
struct Record {
    Seq::Handle handle;
    RefBase owner;
    uint64_t id;
    bool running = false;  // inside resume right now
    bool cancelled = false;
    // ResumeDue skips a record already resumed in this frame, so a sequence started during a pass
    // is not resumed again when the loop reaches it.
    uint64_t resumedFrame = ~0ull;
};

struct Invocation {
    RefBase owner;
    const Component* ownerRaw;
    std::string name;
    double due;
    std::function<void()> fn;
    bool cancelled = false;
};

struct SeqState {
    std::vector<Record> records;
    std::vector<Invocation> invokes;
    uint64_t nextId = 1;
    int resuming = 0;  // inside ResumeDue: removal waits until the pass ends
};

SeqState& St() {
    static SeqState s;
    return s;
}

Record* FindRecord(uint64_t id) {
    for (auto& r : St().records)
        if (r.id == id) return &r;
    return nullptr;
}

// Resumes one sequence; true when it has ended (and its frame was destroyed).
bool ResumeRecord(size_t index) {
    auto& records = St().records;
    Seq::Handle h = records[index].handle;
    records[index].running = true;
    records[index].resumedFrame = Time::frameCount;
    h.promise().wait.kind = SeqWait::Kind::None;
    // No record is removed while one runs, so the index still holds (the vector may have grown).
    St().resuming++;
    h.resume();
    St().resuming--;
    Record* r = &records[index];
    r->running = false;
    // The final suspend keeps a finished frame alive, so it must be destroyed here. A sequence
    // stopped while it ran is destroyed here too, now that it has suspended.
    if (h.done() || r->cancelled) {
        h.destroy();
        r->handle = nullptr;
        return true;
    }
    return false;
}

bool Due(const SeqWait& w) {
    switch (w.kind) {
        case SeqWait::Kind::None:
            return true;
        case SeqWait::Kind::GameTime:
            return Time::time >= w.until;
        case SeqWait::Kind::RealTime:
            return Time::unscaledTime >= w.until;
        case SeqWait::Kind::NextFrame:
            return Time::frameCount > w.frame;
        case SeqWait::Kind::Until:
            return w.predicate && w.predicate();
        case SeqWait::Kind::Child:
            // A child's record outlives its frame until Sweep, so when a child ends during
            // ResumeDue its parent goes on in a later pass, not the same one.
            return FindRecord(w.child) == nullptr;
    }
    return true;
}

void Sweep() {
    if (St().resuming > 0) return;
    auto& r = St().records;
    r.erase(std::remove_if(r.begin(), r.end(), [](const Record& x) { return x.handle == nullptr; }), r.end());
}
}  // namespace

void Seq::promise_type::unhandled_exception() {
    try {
        // Rethrown to reach its type. After the logging the coroutine goes to its final suspend,
        // so a failed sequence counts as ended and a parent awaiting it carries on.
        throw;
    } catch (const std::exception& e) {
        Log::Error(std::string("sequence failed: ") + e.what());
    } catch (...) {
        Log::Error("sequence failed");
    }
}

Seq& Seq::operator=(Seq&& other) noexcept {
    if (this != &other) {
        if (handle_) handle_.destroy();
        handle_ = other.handle_;
        other.handle_ = nullptr;
    }
    return *this;
}

Seq::~Seq() {
    if (handle_) handle_.destroy();
}

bool Seq::await_suspend(Handle parent) {
    SeqHandle child = Sequences::Start(parent.promise().owner, std::move(*this));
    // Not running means the child ended in its first resume or was refused; returning false then
    // lets the parent go on without suspending.
    if (!Sequences::IsRunning(child)) return false;
    parent.promise().wait.kind = SeqWait::Kind::Child;
    parent.promise().wait.child = child.id;
    return true;
}

void WaitUntilAwaiter::await_suspend(Seq::Handle h) {
    h.promise().wait.kind = SeqWait::Kind::Until;
    h.promise().wait.predicate = std::move(predicate);
}

WaitAwaiter Wait(double seconds) {
    SeqWait w;
    w.kind = SeqWait::Kind::GameTime;
    // The small margin accepts a clock that falls just short through rounding: Wait(0.5) at time 2
    // is due from 2.499999.
    w.until = Time::time + seconds - 1e-6;
    return {std::move(w)};
}

WaitAwaiter WaitRealtime(double seconds) {
    SeqWait w;
    w.kind = SeqWait::Kind::RealTime;
    w.until = Time::unscaledTime + seconds - 1e-6;
    return {std::move(w)};
}

WaitAwaiter NextFrame() {
    SeqWait w;
    w.kind = SeqWait::Kind::NextFrame;
    w.frame = Time::frameCount;
    return {std::move(w)};
}

WaitUntilAwaiter WaitUntil(std::function<bool()> predicate) {
    return {std::move(predicate)};
}

SeqHandle Sequences::Start(Component* owner, Seq seq) {
    // Release empties seq, so from here the frame must be destroyed by hand or kept in a record.
    Seq::Handle h = seq.Release();
    if (!h) return {};
    if (!owner || !owner->gameObject() || !owner->gameObject()->activeInHierarchy() || owner->isDestroyed()) {
        h.destroy();
        return {};
    }
    uint64_t id = St().nextId++;
    // Set before the first resume, because a sequence awaited in the body takes its owner from
    // this promise.
    h.promise().id = id;
    h.promise().owner = owner;
    St().records.push_back(Record{h, RefBase(owner), id});
    size_t index = St().records.size() - 1;
    bool ended = ResumeRecord(index);
    Sweep();
    return ended ? SeqHandle{} : SeqHandle{id};
}

void Sequences::Stop(SeqHandle handle) {
    Record* r = FindRecord(handle.id);
    if (!r || !r->handle) return;
    // A frame cannot be destroyed while it executes (a sequence may stop itself), so it is only
    // marked and ResumeRecord destroys it afterwards.
    if (r->running) {
        r->cancelled = true;
        return;
    }
    r->handle.destroy();
    r->handle = nullptr;
    Sweep();
}

void Sequences::StopAll(Component* owner) {
    bool any = false;
    for (auto& r : St().records) {
        if (!r.handle || r.handle.promise().owner != owner) continue;
        if (r.running) {
            r.cancelled = true;
            continue;
        }
        r.handle.destroy();
        r.handle = nullptr;
        any = true;
    }
    if (any) Sweep();
}

bool Sequences::IsRunning(SeqHandle handle) {
    Record* r = FindRecord(handle.id);
    return r && r->handle && !r->cancelled;
}

size_t Sequences::Count() {
    // During a pass this includes ended sequences that Sweep has not removed yet.
    return St().records.size();
}

void Sequences::ResumeDue() {
    auto& records = St().records;
    St().resuming++;
    for (size_t i = 0; i < records.size(); ++i) {
        Record& r = records[i];
        if (r.cancelled && r.handle && !r.running) {
            r.handle.destroy();
            r.handle = nullptr;
            continue;
        }
        if (!r.handle || r.running || r.resumedFrame == Time::frameCount) continue;
        if (!r.owner.GetObject()) {
            r.handle.destroy();
            r.handle = nullptr;
            continue;
        }
        if (!Due(r.handle.promise().wait)) continue;
        ResumeRecord(i);
    }
    St().resuming--;
    Sweep();

    auto& inv = St().invokes;
    if (inv.empty()) return;
    // Due calls are taken out before the first one runs, since fn may call Invoke and change the
    // list; a call added that way waits for a later pass even with zero delay. They run in the
    // order they were added, not by due time.
    std::vector<Invocation> due;
    for (size_t i = 0; i < inv.size();) {
        if (!inv[i].cancelled && inv[i].owner.GetObject() && Time::time >= inv[i].due) {
            due.push_back(std::move(inv[i]));
            inv.erase(inv.begin() + static_cast<long>(i));
        } else if (inv[i].cancelled || !inv[i].owner.GetObject()) {
            inv.erase(inv.begin() + static_cast<long>(i));
        } else {
            ++i;
        }
    }
    for (auto& call : due)
        if (call.owner.GetObject()) call.fn();
}

void Sequences::Invoke(Component* owner, const std::string& name, double delay, std::function<void()> fn) {
    St().invokes.push_back(Invocation{RefBase(owner), owner, name, Time::time + delay - 1e-6, std::move(fn)});
}

void Sequences::CancelInvoke(Component* owner, const std::string& name) {
    // Only marks the calls; ResumeDue erases them. An empty name matches every call of the owner.
    for (auto& i : St().invokes)
        if (i.ownerRaw == owner && i.owner.GetObject() && (name.empty() || i.name == name))
            i.cancelled = true;
}

bool Sequences::IsInvoking(const Component* owner, const std::string& name) {
    for (auto& i : St().invokes)
        if (i.ownerRaw == owner && !i.cancelled && i.owner.GetObject() && (name.empty() || i.name == name))
            return true;
    return false;
}

void Sequences::CancelAllInvokes(Component* owner) {
    CancelInvoke(owner, "");
}

void Sequences::Clear() {
    for (auto& r : St().records)
        if (r.handle && !r.running) r.handle.destroy();
    St().records.clear();
    St().invokes.clear();
    St().nextId = 1;
}

static StaticReset sequencesReset("Sequences", &Sequences::Clear);

}  // namespace engine

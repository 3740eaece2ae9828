/*
 * Runs a world of scene objects: it owns them, indexes them by tag, and drives their components
 * through the steps of Frame(). Components wait on a pending list until they start, then join the
 * lists of the hooks they take part in. Destroying only marks and queues; FlushDestroys() frees
 * later, when the frame's hooks have run. Timed sequences are coroutines kept in records and
 * resumed between Update and LateUpdate. Scene loads are likewise put off to the end of the frame,
 * so that no hook has its world removed beneath it.
 */
#include "core/Engine.hpp"

#include <algorithm>
#include <cmath>
#include <map>

#include "core/GuiOverlay.hpp"
#include "core/Input.hpp"
#include "core/Log.hpp"
#include "core/SettingsStore.hpp"
#include "core/Time.hpp"

namespace kerbside {
namespace {

Engine* g_current = nullptr;

// A function-local static is built on first use, so scenes can be registered even during static
// initialisation. It is shared by all engines.
std::map<int, Engine::SceneBuilder>& SceneRegistry() {
    static std::map<int, Engine::SceneBuilder> registry;
    return registry;
}

// Clock comparisons allow for the rounding of summed frame times, so that a wait of exactly
// N frames' worth of seconds ends on the N-th frame, even hours into a run.
constexpr double kClockEpsilon = 1e-7;

} // namespace

// Engines nest like a stack: a new one becomes current and remembers the one before, which its
// destructor puts back, so they must be destroyed in reverse order of creation. The clocks start
// afresh with each.
Engine::Engine() : m_previous(g_current) {
    g_current = this;
    ++s_componentsChanged; // a new engine may stand where an old one stood
    // Destroys are queued every few frames in play: the queues keep room for them from the start.
    constexpr size_t kDestroysPerFrame = 64;
    for (auto* queue : {&m_destroyObjects, &m_flushingObjects})
        queue->reserve(kDestroysPerFrame);
    for (auto* queue : {&m_destroyComponents, &m_flushingComponents})
        queue->reserve(kDestroysPerFrame);
    constexpr size_t kStartsPerFrame = 256;
    m_startedThisPass.reserve(kStartsPerFrame);
    Time::state() = Time::State{};
}

Engine::~Engine() {
    // Objects go first, while the physics still exists and this engine is still the current one,
    // because their OnDestroy hooks may reach for either.
    DestroyAllObjects();
    m_physics.reset();
    ++s_componentsChanged;
    g_current = m_previous;
}

Engine& Engine::Current() {
    if (!g_current) {
        Log::Line("no engine is running");
        std::abort();
    }
    return *g_current;
}

bool Engine::HasCurrent() {
    return g_current != nullptr;
}

// ---------------------------------------------------------------- objects

SceneObject& Engine::CreateObject(std::string name, Transform* parent) {
    m_objects.push_back(std::make_unique<SceneObject>(*this, std::move(name)));
    SceneObject& object = *m_objects.back();
    object.m_serial = m_nextObjectSerial++;
    Retag(object);
    if (parent)
        object.transform().SetParent(parent, false);
    return object;
}

// Files the object under its present tag. m_indexedTag remembers the bucket it was last put in,
// since the tag itself has already changed by now. Buckets stay sorted by serial, so tag lookups
// meet the oldest object first: an object with serial 3 joining 1, 2, 7 goes between 2 and 7.
void Engine::Retag(SceneObject& object) {
    Unindex(object);
    object.m_indexedTag = object.tag;
    std::vector<SceneObject*>& bucket = m_tagged[object.m_indexedTag];
    auto at =
        std::lower_bound(bucket.begin(), bucket.end(), object.m_serial,
                         [](const SceneObject* o, std::uint64_t serial) { return o->m_serial < serial; });
    bucket.insert(at, &object);
}

void Engine::Unindex(SceneObject& object) {
    auto bucket = m_tagged.find(object.m_indexedTag);
    if (bucket == m_tagged.end())
        return;
    std::vector<SceneObject*>& list = bucket->second;
    auto at =
        std::lower_bound(list.begin(), list.end(), object.m_serial,
                         [](const SceneObject* o, std::uint64_t serial) { return o->m_serial < serial; });
    // The identity check makes this harmless for an object that is not in the bucket, as on the
    // first Retag() of a new one.
    if (at != list.end() && *at == &object)
        list.erase(at);
}

const std::vector<SceneObject*>& Engine::TaggedObjects(const std::string& tag) const {
    // The result is returned by reference, so an unknown tag needs an empty list that outlives the
    // call; looking it up adds no bucket.
    static const std::vector<SceneObject*> kNone;
    auto bucket = m_tagged.find(tag);
    return bucket == m_tagged.end() ? kNone : bucket->second;
}

// Walks the objects in creation order, so the oldest active one of that name wins.
SceneObject* Engine::Find(const std::string& name) const {
    for (auto& o : m_objects)
        if (!o->isDestroyPending() && o->activeInHierarchy() && o->name == name)
            return o.get();
    return nullptr;
}

SceneObject* Engine::FindWithTag(const std::string& tag) const {
    for (SceneObject* o : TaggedObjects(tag))
        if (!o->isDestroyPending() && o->activeInHierarchy())
            return o;
    return nullptr;
}

std::vector<SceneObject*> Engine::FindObjectsWithTag(const std::string& tag) const {
    std::vector<SceneObject*> found;
    for (SceneObject* o : TaggedObjects(tag))
        if (!o->isDestroyPending() && o->activeInHierarchy())
            found.push_back(o);
    return found;
}

void Engine::RegisterComponent(Component& component) {
    // It goes on the lists of the hooks its class takes part in when it starts.
    component.m_creationSerial = m_nextComponentSerial++;
    ++s_componentsChanged;
    m_components.Add(component);
    m_pendingStart.Add(component);
    for (ComponentList* list : {&m_fixedUpdates, &m_updates, &m_lateUpdates, &m_guis})
        list->KeepRoomFor(m_components.size());
    // During a build Awake waits for EndBuild(), so that it finds the other objects of the scene
    // in place; outside one it runs before this call returns.
    if (m_buildDepth > 0)
        m_pendingAwake.push_back(&component);
    else
        AwakeNow(component);
}

void Engine::AwakeNow(Component& component) {
    if (component.m_awoken || component.m_destroyPending)
        return;
    component.m_awoken = true;
    component.Awake();
}

void Engine::EndBuild() {
    // Only the outermost EndBuild() wakes the components; an unmatched call does nothing.
    if (m_buildDepth == 0 || --m_buildDepth > 0)
        return;
    std::vector<Component*> pending;
    // Taken out of the member first, because an Awake may add components. The depth is zero by
    // now, so those wake at once and do not grow the list being walked.
    pending.swap(m_pendingAwake);
    for (Component* c : pending)
        AwakeNow(*c);
}

// Marks at once and frees later: hooks and lookups skip what is marked for the rest of the frame,
// while pointers to it stay valid until FlushDestroys(). A second call, or one on a child or
// component of a marked object, finds the mark and does nothing.
void Engine::Destroy(Object* object) {
    if (!object || !object->IsAlive())
        return;
    if (auto* so = dynamic_cast<SceneObject*>(object)) {
        if (so->m_destroyPending)
            return;
        MarkObjectForDestroy(*so);
        m_destroyObjects.emplace_back(so);
    } else if (auto* c = dynamic_cast<Component*>(object)) {
        if (c->m_destroyPending)
            return;
        c->m_destroyPending = true;
        c->OnStateChanged();
        StopSequences(*c, true);
        m_destroyComponents.emplace_back(c);
    }
}

void Engine::MarkObjectForDestroy(SceneObject& object) {
    object.m_destroyPending = true;
    for (auto& c : object.m_components) {
        c->m_destroyPending = true;
        c->OnStateChanged();
        StopSequences(*c, true);
    }
    for (Transform* child : object.transform().children())
        MarkObjectForDestroy(child->gameObject());
}

void Engine::DestroyComponentNow(Component& component) {
    // OnDestroy runs while the component is still listed and its object still whole; only
    // afterwards is it taken apart.
    component.OnDestroy();
    for (auto& record : m_sequences) {
        if (record && record->owner == &component) {
            record->handle.destroy();
            // The record is emptied rather than erased, so the vector keeps its shape during the
            // walk; FlushDestroys() drops the empty ones at its end.
            record.reset();
        }
    }
    for (ComponentList* list : Lists())
        list->Remove(component);
    ++s_componentsChanged;
    std::erase(m_pendingAwake, &component);
}

void Engine::DestroyObjectNow(SceneObject& object) {
    // Children go down before their parent. Each detaches itself through SetParent(nullptr) below,
    // which is what shortens this list and ends the loop.
    while (!object.transform().children().empty())
        DestroyObjectNow(object.transform().children().back()->gameObject());
    for (auto& c : object.m_components)
        DestroyComponentNow(*c);
    object.m_components.clear();
    object.transform().SetParent(nullptr, false);
    Unindex(object);
    object.MarkDead();
}

void Engine::FlushDestroys() {
    // The lists hold weak references: an OnDestroy may queue an object that then goes down with a
    // parent destroyed after it, and is freed before its own turn comes.
    while (!m_destroyObjects.empty() || !m_destroyComponents.empty()) {
        // The lists are swapped with kept ones, so that their storage serves the next frame too.
        std::vector<Ref<Component>>& components = m_flushingComponents;
        // After the swap the queue is empty, so whatever an OnDestroy queues lands there for the
        // next round of the outer loop and does not disturb the list being walked.
        components.swap(m_destroyComponents);
        for (const Ref<Component>& ref : components) {
            Component* c = ref.get();
            if (!c)
                continue;
            SceneObject& owner = c->gameObject();
            if (owner.m_destroyPending)
                continue; // goes with its object below
            DestroyComponentNow(*c);
            std::erase_if(owner.m_components,
                          [c](const std::unique_ptr<Component>& p) { return p.get() == c; });
        }
        components.clear();
        std::vector<Ref<SceneObject>>& objects = m_flushingObjects;
        objects.swap(m_destroyObjects);
        for (const Ref<SceneObject>& ref : objects)
            if (SceneObject* o = ref.get())
                DestroyObjectNow(*o);
        objects.clear();
        // Objects were only marked dead above; their memory is released here, once the walk over
        // them is finished.
        std::erase_if(m_objects, [](const std::unique_ptr<SceneObject>& o) { return !o->IsAlive(); });
    }
    CompactListsIfIdle();
    std::erase_if(m_sequences, [](const std::unique_ptr<SequenceRecord>& r) { return !r; });
}

void Engine::DestroyAllObjects() {
    // Only roots are queued, since each takes its subtree along. The flush follows immediately,
    // without waiting for the end of a frame.
    for (auto& o : m_objects)
        if (!o->m_destroyPending && !o->transform().parent()) {
            MarkObjectForDestroy(*o);
            m_destroyObjects.emplace_back(o.get());
        }
    FlushDestroys();
}

// ---------------------------------------------------------------- frame loop

void Engine::Frame(double frameSeconds) {
    GuiOverlay::Clear();
    AdvanceClocks(frameSeconds);
    // Starting comes before every hook pass, so a component that starts now gets its first
    // FixedUpdate or Update in this same frame. One created later in the frame waits for the next.
    StartPendingComponents();
    RunFixedSteps();
    RunHook(m_updates, [](Component& c) { c.Update(); });
    ResumeSequences();
    RunHook(m_lateUpdates, [](Component& c) { c.LateUpdate(); });
    DispatchOnGUI();
    FlushDestroys();
    Input::EndFrame();
    if (m_pendingScene >= 0) {
        int index = m_pendingScene;
        // Cleared before loading, so that a load requested while the new scene is being built
        // survives and is carried out at the end of the next frame.
        m_pendingScene = -1;
        LoadSceneNow(index);
    }
}

void Engine::AdvanceClocks(double frameSeconds) {
    Time::State& s = Time::state();
    // A broken or negative frame time counts as zero: the clocks stand still, but the frame is
    // still counted and its hooks run.
    if (!std::isfinite(frameSeconds) || frameSeconds < 0)
        frameSeconds = 0;
    s.unscaledDeltaTime = static_cast<float>(frameSeconds);
    s.unscaledTime += frameSeconds;
    double scaled = frameSeconds * s.timeScale;
    m_scaledFrameSeconds = scaled;
    s.deltaTime = static_cast<float>(scaled);
    s.time += scaled;
    // The first frame is taken as it is; later ones move the smoothed value a fifth of the way, so
    // 0.010 followed by a frame of 0.020 gives 0.012.
    s.smoothDeltaTime =
        s.frameCount == 0 ? s.deltaTime : s.smoothDeltaTime + (s.deltaTime - s.smoothDeltaTime) * 0.2f;
    ++s.frameCount;
}

void Engine::StartPendingComponents() {
    ++m_hookPassDepth;
    // The count is fixed on entry, so components added by a Start wait for the next frame.
    // Disabled or hidden ones stay on the list and are tried again each frame.
    size_t n = m_pendingStart.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = m_pendingStart[i];
        if (!c || c->m_started || c->m_destroyPending || !c->enabled)
            continue;
        if (!c->gameObject().activeInHierarchy())
            continue;
        c->m_started = true;
        m_pendingStart.Remove(*c);
        m_startedThisPass.push_back(c);
        c->Start();
    }
    --m_hookPassDepth;
    CompactListsIfIdle();
    // Until it starts no hook calls a component: the hook passes do not walk past it meanwhile.
    for (ComponentList* list : {&m_fixedUpdates, &m_updates, &m_lateUpdates, &m_guis})
        list->InsertInCreationOrder(m_startedThisPass);
    m_startedThisPass.clear();
}

// Calls one hook on a list's components. The conditions are tested right before each call, because
// an earlier component in the same pass may have disabled, hidden or destroyed this one.
template <class Hook> void Engine::RunHook(ComponentList& list, Hook hook) {
    ++m_hookPassDepth;
    size_t n = list.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = list[i];
        if (!c || !c->m_started || c->m_destroyPending || !c->enabled)
            continue;
        if (!c->gameObject().activeInHierarchy())
            continue;
        hook(*c);
    }
    --m_hookPassDepth;
    CompactListsIfIdle();
}

void Engine::CompactListsIfIdle() {
    // Passes walk by index, and compacting shifts entries, which would make a walk skip some. A
    // depth count rather than a flag covers a pass started inside another.
    if (m_hookPassDepth > 0)
        return;
    for (ComponentList* list : Lists())
        list->Compact();
}

void Engine::RunFixedSteps() {
    Time::State& s = Time::state();
    // The double frame time, not the float deltaTime: 0.06f is 0.0599999987 and ran two steps, not three.
    m_fixedAccumulator += m_scaledFrameSeconds;
    int steps = 0;
    // Whole steps are taken and the rest is carried over: with a step of 0.02, a frame of 0.05
    // runs two and leaves 0.01 for the next. At time scale zero nothing accumulates and the
    // physics stands still.
    while (m_fixedAccumulator + kClockEpsilon >= Time::kFixedStep && steps < kMaxFixedStepsPerFrame) {
        s.inFixedStep = true;
        RunHook(m_fixedUpdates, [](Component& c) { c.FixedUpdate(); });
        if (m_physics)
            m_physics->Step(static_cast<float>(Time::kFixedStep));
        s.inFixedStep = false;
        s.fixedTime += Time::kFixedStep;
        m_fixedAccumulator -= Time::kFixedStep;
        ++m_physicsSteps;
        ++steps;
    }
    // A long stall is not caught up: the world runs slower instead of spiralling.
    if (m_fixedAccumulator >= Time::kFixedStep)
        m_fixedAccumulator = 0;
    // The tolerance lets a step run a hair early, which can leave a tiny negative rest; that is
    // rounding, not time owed.
    if (m_fixedAccumulator < 0)
        m_fixedAccumulator = 0;
}

void Engine::DispatchOnGUI() {
    RunHook(m_guis, [](Component& c) { c.OnGUI(); });
}

// ---------------------------------------------------------------- timed sequences

std::uint64_t Engine::StartSequence(Component& owner, TimedSequence sequence, bool isInvoke) {
    if (owner.m_destroyPending || !owner.gameObject().activeInHierarchy()) {
        Log::Line("a timed sequence cannot start on the hidden or destroyed object \"" +
                  owner.gameObject().name + "\"");
        return 0;
    }
    TimedSequence::Handle handle = sequence.Release();
    if (!handle)
        return 0;
    m_sequences.push_back(
        std::make_unique<SequenceRecord>(SequenceRecord{handle, &owner, m_nextSequenceId++, isInvoke}));
    // The first step may start further sequences and make the vector reallocate. The record lives
    // on the heap, so this pointer holds all the same.
    SequenceRecord* record = m_sequences.back().get();
    std::uint64_t id = record->id;
    Resume(*record);
    return id;
}

void Engine::Resume(SequenceRecord& record) {
    // Tells CompactSequences() to leave the coroutine alone while it is executing.
    record.running = true;
    record.handle.resume();
    record.running = false;
}

bool Engine::WaitIsOver(const SequenceWait& wait) const {
    const Time::State& s = Time::state();
    // A wait never ends in the frame it began, even one of zero seconds: begun during Update of
    // frame 7, it is over in frame 8 at the earliest. Kinds without a clock therefore last exactly
    // until the next frame's resume.
    if (s.frameCount <= wait.startFrame)
        return false;
    switch (wait.kind) {
    case SequenceWait::Kind::ScaledSeconds:
        return s.time + kClockEpsilon >= wait.until;
    case SequenceWait::Kind::RealtimeSeconds:
        return s.unscaledTime + kClockEpsilon >= wait.until;
    default:
        return true;
    }
}

void Engine::ResumeSequences() {
    // Sequences started by a resumed one are appended past this count; they have already run their
    // first step and are next looked at in the following frame.
    size_t n = m_sequences.size();
    for (size_t i = 0; i < n; ++i) {
        SequenceRecord* record = m_sequences[i].get();
        if (!record || record->cancelled || record->handle.done())
            continue;
        // Hiding stops an object's sequences; so does being moved under a hidden parent.
        if (!record->owner->gameObject().activeInHierarchy()) {
            record->cancelled = true;
            continue;
        }
        if (WaitIsOver(record->handle.promise().wait))
            Resume(*record);
    }
    CompactSequences();
}

void Engine::CompactSequences() {
    for (auto& record : m_sequences) {
        // A coroutine may be destroyed only while suspended, at a wait or at its end, so a running
        // one is left for a later pass.
        if (!record || record->running)
            continue;
        if (record->cancelled || record->handle.done()) {
            record->handle.destroy();
            record.reset();
        }
    }
    std::erase_if(m_sequences, [](const std::unique_ptr<SequenceRecord>& r) { return !r; });
}

// Only sets flags, because the caller may itself be one of these sequences and cannot be freed
// while it runs. Destroying a component includes its invokes; StopAllSequences() leaves them
// going.
void Engine::StopSequences(Component& owner, bool includeInvokes) {
    for (auto& record : m_sequences)
        if (record && record->owner == &owner && (includeInvokes || !record->isInvoke))
            record->cancelled = true;
}

void Engine::StopInvokes(Component& owner) {
    for (auto& record : m_sequences)
        if (record && record->owner == &owner && record->isInvoke)
            record->cancelled = true;
}

void Engine::StopSequence(std::uint64_t id) {
    for (auto& record : m_sequences)
        if (record && record->id == id)
            record->cancelled = true;
}

// Invokes count too. A cancelled sequence drops out at once, before its record is freed.
int Engine::SequenceCount(const Component& owner) const {
    int count = 0;
    for (auto& record : m_sequences)
        if (record && record->owner == &owner && !record->cancelled && !record->handle.done())
            ++count;
    return count;
}

// ---------------------------------------------------------------- scenes

void Engine::RegisterScene(int index, SceneBuilder builder) {
    // Registering an index again replaces its builder.
    SceneRegistry()[index] = std::move(builder);
}

bool Engine::SceneExists(int index) {
    return SceneRegistry().count(index) > 0;
}

void Engine::ClearSceneRegistry() {
    SceneRegistry().clear();
}

bool Engine::RequestSceneLoad(int index) {
    if (!SceneExists(index)) {
        Log::Line("scene " + std::to_string(index) + " does not exist; staying in scene " +
                  std::to_string(m_sceneIndex));
        return false;
    }
    // Only noted here; Frame() loads it at its end. The last valid request of a frame wins, and a
    // refused one leaves an earlier request standing.
    m_pendingScene = index;
    return true;
}

void Engine::LoadSceneNow(int index) {
    auto it = SceneRegistry().find(index);
    // Checked before anything is destroyed, so a missing scene leaves the present one running.
    if (it == SceneRegistry().end()) {
        Log::Line("scene " + std::to_string(index) + " does not exist");
        return;
    }
    DestroyAllObjects();
    // What the last scene saved is on disk before the next one plays.
    SettingsStore::Current().Flush();
    // Set before building, so that the builder and every Awake already see the new scene's index.
    m_sceneIndex = index;
    BeginBuild();
    it->second(*this);
    EndBuild();
    // Called after EndBuild(), when the components of the new scene are awake but not yet started.
    if (m_sceneLoadedHook)
        m_sceneLoadedHook(index);
}

} // namespace kerbside

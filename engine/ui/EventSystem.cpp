// Sections: handler lookup and delivery; draw order; ray casts; press, move and release;
// registration.

#include "engine/ui/EventSystem.h"

#include <algorithm>

#include "engine/scene/World.h"
#include "engine/ui/Backdrop.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/EventSystemComponent.h"
#include "engine/ui/Graphic.h"

namespace engine {

namespace {

// The nearest object from go upward with an active, enabled component implementing I.
template <class I>
GameObject* FindHandler(GameObject* go) {
    for (Transform* t = go ? &go->transform() : nullptr; t; t = t->parent()) {
        GameObject& candidate = t->gameObject();
        // An inactive object does not end the search, since an ancestor may still be active; the
        // same goes for an object whose handlers are all disabled.
        if (!candidate.activeInHierarchy()) continue;
        for (auto& c : candidate.components())
            if (dynamic_cast<I*>(c.get()) && c->isActiveAndEnabled()) return &candidate;
    }
    return nullptr;
}

// Calls f on every active, enabled I of go; an exception ends only that handler's call.
template <class I, class F>
bool Execute(World& world, GameObject* go, const char* what, F&& f) {
    if (!go || !go->activeInHierarchy()) return false;
    // The handlers are collected as handles before the first call, because a callback may add or
    // destroy components of go while the list is in use. Each one is checked again just before its
    // own call, so a handler disabled by an earlier one is skipped.
    std::vector<Handle<Component>> targets;
    for (auto& c : go->components())
        if (dynamic_cast<I*>(c.get())) targets.emplace_back(c.get());
    bool any = false;
    for (auto& h : targets) {
        Component* c = h.get();
        if (!c || !c->isActiveAndEnabled()) continue;
        any = true;
        world.Invoke(*c, what, [&] { f(*dynamic_cast<I*>(c)); });
    }
    return any;
}

// A graphic's place in the draw order: the canvas order, then the hierarchy path.
struct DrawKey {
    int sortingOrder = 0;
    std::vector<int> path;  // scene index, then the sibling index of each object from the root down
    bool operator<(const DrawKey& o) const {
        if (sortingOrder != o.sortingOrder) return sortingOrder < o.sortingOrder;
        // Paths compare element by element: {0, 1} draws before {0, 1, 0}, and both draw before
        // {0, 2}.
        return path < o.path;  // an ancestor (a prefix) draws before its descendants
    }
};

// Whether the canvases above g let it be hit, and its sorting order.
bool CanvasesAllow(const Graphic& g, int& sortingOrder) {
    Canvas* nearest = g.canvas();
    if (!nearest) return false;
    // One disabled canvas anywhere up the chain rules the graphic out, even when its nearest
    // canvas is enabled.
    for (Transform* t = &g.transform(); t; t = t->parent())
        for (Canvas* c : t->gameObject().GetComponents<Canvas>())
            if (!c->enabled()) return false;
    sortingOrder = nearest->effectiveSortingOrder();
    return true;
}

}  // namespace

void EventSystem::ProcessInput() {
    for (const PointerEvent& e : input_.TakeAll()) {
        // Listeners get the raw event before it is turned into presses, drags or clicks, and also
        // when it hits no UI object.
        onPointer.Raise(e);
        switch (e.phase) {
            case PointerPhase::Down:
                Press(e.pointerId, e.position);
                break;
            case PointerPhase::Move:
                Move(e.pointerId, e.position);
                break;
            case PointerPhase::Up:
                Release(e.pointerId, e.position, false);
                break;
            case PointerPhase::Cancel:
                Release(e.pointerId, e.position, true);
                break;
        }
    }
}

std::vector<Graphic*> EventSystem::RaycastAll(Vector2 screenPoint) const {
    std::vector<std::pair<DrawKey, Graphic*>> hits;
    for (const Handle<Graphic>& h : graphics_) {
        Graphic* g = h.get();
        if (!g || !g->raycastTarget || !g->isActiveAndEnabled()) continue;
        DrawKey key;
        if (!CanvasesAllow(*g, key.sortingOrder)) continue;
        if (!CanvasGroup::AllowsRaycasts(g->gameObject()) || !g->HitTest(screenPoint)) continue;
        // The path is gathered from the leaf up and reversed below: child 2 of root object 1 in
        // scene 0 pushes 2, 1, 0 and ends as {0, 1, 2}.
        for (Transform* t = &g->transform(); t; t = t->parent()) key.path.push_back(t->GetSiblingIndex());
        const auto& scenes = world_.scenes();
        Scene* scene = &g->scene();
        auto it = std::find_if(scenes.begin(), scenes.end(), [&](auto& s) { return s.get() == scene; });
        key.path.push_back(static_cast<int>(it - scenes.begin()));
        std::reverse(key.path.begin(), key.path.end());
        hits.emplace_back(std::move(key), g);
    }
    // Sorts topmost first by swapping the operands. Graphics with equal keys, such as two on one
    // object, keep their registration order.
    std::stable_sort(hits.begin(), hits.end(), [](auto& a, auto& b) { return b.first < a.first; });
    // The topmost backdrop under the point keeps only its own subtree's graphics.
    const Transform* backdrop = nullptr;
    // Only graphics that passed every test above are looked at, so a backdrop whose graphic is not
    // a raycast target, or whose canvas group lets touches through, blocks nothing.
    for (auto& [key, g] : hits) {
        Backdrop* b = g->gameObject().GetComponent<Backdrop>();
        if (b && b->isActiveAndEnabled()) {
            backdrop = &g->transform();
            break;
        }
    }
    std::vector<Graphic*> out;
    out.reserve(hits.size());
    for (auto& [key, g] : hits) {
        if (backdrop) {
            // The walk starts at the graphic itself, so the backdrop's own graphic stays in the
            // result. A graphic outside the subtree is dropped even if it sorts above the
            // backdrop.
            const Transform* t = &g->transform();
            while (t && t != backdrop) t = t->parent();
            if (!t) continue;
        }
        out.push_back(g);
    }
    return out;
}

Graphic* EventSystem::Raycast(Vector2 screenPoint) const {
    std::vector<Graphic*> all = RaycastAll(screenPoint);
    return all.empty() ? nullptr : all.front();
}

GameObject* EventSystem::RaycastObject(Vector2 screenPoint) const {
    Graphic* g = Raycast(screenPoint);
    return g ? &g->gameObject() : nullptr;
}

const PointerEventData* EventSystem::pressedPointer(int pointerId) const {
    auto it = pointers_.find(pointerId);
    // Points into pointers_, so it must not be kept past the release, which erases the entry.
    return it == pointers_.end() ? nullptr : &it->second;
}

void EventSystem::Press(int pointerId, Vector2 position) {
    // A second press without a release: the platform lost the release; end the old press quietly.
    if (pointers_.count(pointerId)) Release(pointerId, pointers_[pointerId].position, true);
    PointerEventData& data = pointers_[pointerId];
    data = PointerEventData{};
    data.pointerId = pointerId;
    data.position = data.pressPosition = position;
    data.eligibleForClick = true;
    GameObject* hit = RaycastObject(position);
    data.currentRaycast = data.pressRaycast = hit;
    // The entry stays in pointers_ after a press on empty space, so the pointer still counts as
    // pressed until its release, but no handler hears of it.
    if (!hit) return;

    GameObject* pressed = FindHandler<IPointerDownHandler>(hit);
    Execute<IPointerDownHandler>(world_, pressed, "OnPointerDown",
                                 [&](IPointerDownHandler& h) { h.OnPointerDown(data); });
    // An object that only handles clicks becomes the press target when nothing up the chain takes
    // the press; without this Release() would have no target to click.
    if (!pressed) pressed = FindHandler<IPointerClickHandler>(hit);
    data.pointerPress = pressed;
    // Looked up apart from the press target, so a button inside a draggable area takes the press
    // while the area stands ready to take the drag.
    data.pointerDrag = FindHandler<IDragHandler>(hit);
    Execute<IInitializePotentialDragHandler>(
        world_, data.pointerDrag.get(), "OnInitializePotentialDrag",
        [&](IInitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(data); });
}

void EventSystem::Move(int pointerId, Vector2 position) {
    auto it = pointers_.find(pointerId);
    if (it == pointers_.end()) return;
    PointerEventData& data = it->second;
    data.delta = position - data.position;
    // A repeated position delivers nothing, so a drag handler does not see a zero delta from here.
    if (data.delta == Vector2::zero()) return;
    data.position = position;
    data.currentRaycast = RaycastObject(position);

    GameObject* drag = data.pointerDrag.get();
    if (!drag) return;
    if (!data.dragging) {
        // Measured from the press position, not the last move, so small steps add up: with a
        // threshold of 10, steps of 4 along x reach 4, 8, then 12, and the third begins the drag.
        bool past = !data.useDragThreshold ||
                    (position - data.pressPosition).sqrMagnitude() >= pixelDragThreshold * pixelDragThreshold;
        if (!past) return;
        Execute<IBeginDragHandler>(world_, drag, "OnBeginDrag",
                                   [&](IBeginDragHandler& h) { h.OnBeginDrag(data); });
        // Set after the callbacks, so OnBeginDrag handlers still read dragging as false.
        data.dragging = true;
    }
    // A drag taken by another object ends the press early: the pressed object gets OnPointerUp and
    // the click is lost. If one object has both roles, the press goes on and can still end in a
    // click. On later moves pointerPress is null and Execute does nothing.
    if (data.pointerPress.get() != drag) {
        Execute<IPointerUpHandler>(world_, data.pointerPress.get(), "OnPointerUp",
                                   [&](IPointerUpHandler& h) { h.OnPointerUp(&data); });
        data.eligibleForClick = false;
        data.pointerPress = nullptr;
    }
    // The move that begins the drag is also delivered as its first OnDrag.
    Execute<IDragHandler>(world_, drag, "OnDrag", [&](IDragHandler& h) { h.OnDrag(data); });
}

void EventSystem::Release(int pointerId, Vector2 position, bool cancelled) {
    auto it = pointers_.find(pointerId);
    if (it == pointers_.end()) return;
    // Handlers may press again from inside a callback; work on a copy that outlives the map entry.
    PointerEventData data = std::move(it->second);
    pointers_.erase(it);
    data.delta = position - data.position;
    data.position = position;
    data.currentRaycast = RaycastObject(position);

    GameObject* pressed = data.pointerPress.get();
    Execute<IPointerUpHandler>(world_, pressed, "OnPointerUp",
                               [&](IPointerUpHandler& h) { h.OnPointerUp(&data); });
    // Resolving the hit to its click handler lets a press on one graphic of a control and a
    // release on another still count as a click.
    GameObject* clickTarget = FindHandler<IPointerClickHandler>(data.currentRaycast.get());
    if (!cancelled && pressed && data.eligibleForClick && clickTarget == data.pointerPress.get())
        Execute<IPointerClickHandler>(world_, pressed, "OnPointerClick",
                                      [&](IPointerClickHandler& h) { h.OnPointerClick(data); });
    // Sent after a cancel too, so an object that saw the drag begin can clean up; it comes after
    // OnPointerUp and OnPointerClick.
    if (data.dragging)
        Execute<IEndDragHandler>(world_, data.pointerDrag.get(), "OnEndDrag",
                                 [&](IEndDragHandler& h) { h.OnEndDrag(data); });
}

EventSystemComponent* EventSystem::current() const {
    // Register appends, so of several active components the one registered earliest is current.
    for (auto& h : components_)
        if (EventSystemComponent* c = h.get(); c && c->isActiveAndEnabled()) return c;
    return nullptr;
}

namespace {
// OnEnable and OnDisable come in pairs, so an item is never added twice.
template <class T>
void Add(std::vector<Handle<T>>& list, T& item) {
    list.emplace_back(&item);
}
template <class T>
void Remove(std::vector<Handle<T>>& list, T& item) {
    // Also drops handles whose object is gone, so dead entries do not pile up in the list.
    std::erase_if(list, [&](const Handle<T>& h) { return !h || h.get() == &item; });
}
}  // namespace

void EventSystem::Register(Graphic& g) {
    Add(graphics_, g);
}
void EventSystem::Unregister(Graphic& g) {
    Remove(graphics_, g);
}
void EventSystem::Register(EventSystemComponent& c) {
    Add(components_, c);
}
void EventSystem::Unregister(EventSystemComponent& c) {
    Remove(components_, c);
}

}  // namespace engine

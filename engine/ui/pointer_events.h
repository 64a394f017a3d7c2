#pragma once
// Pointer events: what the UI system tells widgets about a finger (or the mouse).
//
// Each finger is routed on its own. A press goes to the top-most widget under it that takes
// touches (a raycast target); from that widget the event climbs the parents to the first component
// that handles it. A raycast target without a handler still blocks what is under it.
//   down      at press: the nearest IPointerDownHandler of the hit
//   up        at release: to the object that got the down
//   click     at release, when the finger ends over the same click handler it pressed and no drag
//             took the press away
//   beginDrag after the finger moved kDragThreshold pixels: the nearest IDragHandler of the press
//             hit; if that is not the pressed object, the press is cancelled (up, no click)
//   drag      every move while dragging;  endDrag  at release while dragging
//   enter/exit when the object under the finger changes (the mouse also while hovering)
// Positions are world (window pixels, y up). Handlers may open and close screens freely.
#include "engine/core/handle.h"
#include "engine/core/math.h"

namespace ng {
class GameObject;
}

namespace ng::ui {

class Graphic;

struct PointerEventData {
    int pointerId = 0;
    Vec2 position;       // now
    Vec2 delta;          // since the previous event of this pointer
    Vec2 pressPosition;  // where it went down
    bool dragging = false;
    bool eligibleForClick = false;
    Handle<GameObject> pointerPress;     // got the down
    Handle<GameObject> pointerDrag;      // gets the drags
    Handle<GameObject> pointerEnter;     // under the finger now
    Handle<GameObject> rawPointerPress;  // the hit object at press
    bool used = false;
};

class IPointerDownHandler {
  public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& e) = 0;
};
class IPointerUpHandler {
  public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& e) = 0;
};
class IPointerClickHandler {
  public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& e) = 0;
};
class IBeginDragHandler {
  public:
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(PointerEventData& e) = 0;
};
class IDragHandler {
  public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(PointerEventData& e) = 0;
};
class IEndDragHandler {
  public:
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(PointerEventData& e) = 0;
};
class IPointerEnterHandler {
  public:
    virtual ~IPointerEnterHandler() = default;
    virtual void OnPointerEnter(PointerEventData& e) = 0;
};
class IPointerExitHandler {
  public:
    virtual ~IPointerExitHandler() = default;
    virtual void OnPointerExit(PointerEventData& e) = 0;
};

}  // namespace ng::ui

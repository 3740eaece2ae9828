#pragma once

#include "core/Button.hpp"
#include "core/Dropdown.hpp"
#include "core/Image.hpp"
#include "core/Ref.hpp"
#include "core/SceneObject.hpp"
#include "core/Text.hpp"
#include "physics/Rigidbody.hpp"

#include <string>

namespace kerbside {

// The small things every hub component does to scene objects it only refers to: showing and
// hiding, writing a label, holding and releasing the car. A scene may leave a reference empty, or
// its object may be gone with the previous trip; then the operation does nothing.
class SceneAccess {
  public:
    static void SetShown(const Ref<SceneObject>& object, bool shown) {
        if (object)
            object->SetActive(shown);
    }
    template <class T> static void SetShown(const Ref<T>& component, bool shown) {
        if (component)
            component->gameObject().SetActive(shown);
    }
    template <class T> static void Show(const Ref<T>& target) { SetShown(target, true); }
    template <class T> static void Hide(const Ref<T>& target) { SetShown(target, false); }
    static bool IsShown(const Ref<SceneObject>& object) { return object && object->activeSelf(); }
    template <class T> static bool IsShown(const Ref<T>& component) {
        return component && component->gameObject().activeSelf();
    }

    static void SetText(const Ref<Text>& label, const std::string& text) {
        if (label)
            label->text = text;
    }

    static void FreezeCar(const Ref<Rigidbody>& body) {
        if (body)
            body->SetConstraints(RigidbodyConstraints::FreezeAll);
    }
    static void ReleaseCar(const Ref<Rigidbody>& body) {
        if (body)
            body->SetConstraints(RigidbodyConstraints::None);
    }
};

} // namespace kerbside

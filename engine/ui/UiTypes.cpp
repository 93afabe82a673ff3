// Sections: enum names and struct fields of the UI types; setter fields; the registration.

#include "engine/ui/UiTypes.h"

#include "engine/ui/Backdrop.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystemComponent.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiConfetti.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "engine/ui/WorldText.h"

namespace engine {

// The name tables and field lists down to RegisterUiTypes are explicit specializations. C++ wants
// each declared before the first use that would instantiate the general template, so keep new ones
// above the registration that needs them.
template <>
struct EnumNames<ScaleMode> {
    // The array takes its length from the initializer, and the compiler does not check that every
    // enumerator is present. A new ScaleMode value needs its own pair here. The strings are the
    // spelling used in scene data, so changing one breaks data that holds the old name.
    static constexpr std::pair<ScaleMode, const char*> names[] = {
        {ScaleMode::ConstantPixelSize, "ConstantPixelSize"},
        {ScaleMode::ScaleWithScreenSize, "ScaleWithScreenSize"}};
};
template <>
struct EnumNames<ImageType> {
    static constexpr std::pair<ImageType, const char*> names[] = {{ImageType::Simple, "Simple"},
                                                                  {ImageType::Sliced, "Sliced"},
                                                                  {ImageType::Tiled, "Tiled"},
                                                                  {ImageType::Filled, "Filled"}};
};
template <>
struct EnumNames<FillMethod> {
    static constexpr std::pair<FillMethod, const char*> names[] = {{FillMethod::Horizontal, "Horizontal"},
                                                                   {FillMethod::Vertical, "Vertical"},
                                                                   {FillMethod::Radial90, "Radial90"},
                                                                   {FillMethod::Radial180, "Radial180"},
                                                                   {FillMethod::Radial360, "Radial360"}};
};
template <>
struct EnumNames<TextAnchor> {
    // Names put the vertical part first and the horizontal part second, as in "UpperLeft"; both
    // parts make up one value.
    static constexpr std::pair<TextAnchor, const char*> names[] = {
        {TextAnchor::UpperLeft, "UpperLeft"},       {TextAnchor::UpperCenter, "UpperCenter"},
        {TextAnchor::UpperRight, "UpperRight"},     {TextAnchor::MiddleLeft, "MiddleLeft"},
        {TextAnchor::MiddleCenter, "MiddleCenter"}, {TextAnchor::MiddleRight, "MiddleRight"},
        {TextAnchor::LowerLeft, "LowerLeft"},       {TextAnchor::LowerCenter, "LowerCenter"},
        {TextAnchor::LowerRight, "LowerRight"}};
};
template <>
struct EnumNames<FontStyle> {
    // "BoldAndItalic" is an entry of its own, not a combination of the "Bold" and "Italic"
    // entries.
    static constexpr std::pair<FontStyle, const char*> names[] = {
        {FontStyle::Normal, "Normal"},
        {FontStyle::Bold, "Bold"},
        {FontStyle::Italic, "Italic"},
        {FontStyle::BoldAndItalic, "BoldAndItalic"}};
};
template <>
struct EnumNames<ButtonTransition> {
    // These names serve the "transition" field of Button, registered below.
    static constexpr std::pair<ButtonTransition, const char*> names[] = {
        {ButtonTransition::None, "None"},
        {ButtonTransition::ColorTint, "ColorTint"},
        {ButtonTransition::SpriteSwap, "SpriteSwap"}};
};
template <>
struct StructFields<ColorBlock> {
    // The list is built on the first call and shared by later ones. Initialization of a
    // function-local static is thread-safe, and the returned reference stays valid until static
    // objects are destroyed at exit.
    static const std::vector<StructField<ColorBlock>>& Get() {
        static const std::vector<StructField<ColorBlock>> fields{
            BindField("normalColor", &ColorBlock::normalColor),
            BindField("highlightedColor", &ColorBlock::highlightedColor),
            BindField("pressedColor", &ColorBlock::pressedColor),
            BindField("selectedColor", &ColorBlock::selectedColor),
            BindField("disabledColor", &ColorBlock::disabledColor),
            BindField("colorMultiplier", &ColorBlock::colorMultiplier),
            BindField("fadeDuration", &ColorBlock::fadeDuration)};
        return fields;
    }
};
template <>
struct StructFields<SpriteState> {
    // Built once and shared, as for ColorBlock. There is no entry for a normal sprite, whereas
    // ColorBlock does have "normalColor".
    static const std::vector<StructField<SpriteState>>& Get() {
        static const std::vector<StructField<SpriteState>> fields{
            BindField("highlightedSprite", &SpriteState::highlightedSprite),
            BindField("pressedSprite", &SpriteState::pressedSprite),
            BindField("selectedSprite", &SpriteState::selectedSprite),
            BindField("disabledSprite", &SpriteState::disabledSprite)};
        return fields;
    }
};

// Each statement registers one component under its scene-data name and chains its fields onto the
// builder that Register returns. Field with one member pointer binds that member; a further
// argument names the setter for writing it. A member not listed here, such as the flakes_ of
// UiConfetti, gets no field name from this function.
void RegisterUiTypes(TypeRegistry& registry) {
    // All five properties are given with their setters, the same ones VerticalLayoutGroup::Layout
    // uses to place children, so loaded values and layout go in by one route.
    registry.Register<RectTransform>("RectTransform")
        .Field("anchorMin", &RectTransform::anchorMin, &RectTransform::setAnchorMin)
        .Field("anchorMax", &RectTransform::anchorMax, &RectTransform::setAnchorMax)
        .Field("pivot", &RectTransform::pivot, &RectTransform::setPivot)
        .Field("anchoredPosition", &RectTransform::anchoredPosition, &RectTransform::setAnchoredPosition)
        .Field("sizeDelta", &RectTransform::sizeDelta, &RectTransform::setSizeDelta);
    registry.Register<Canvas>("Canvas")
        .Field("sortingOrder", &Canvas::sortingOrder)
        .Field("overrideSorting", &Canvas::overrideSorting);
    registry.Register<CanvasScaler>("CanvasScaler")
        .Field("uiScaleMode", &CanvasScaler::uiScaleMode)
        .Field("referenceResolution", &CanvasScaler::referenceResolution)
        .Field("matchWidthOrHeight", &CanvasScaler::matchWidthOrHeight)
        .Field("scaleFactor", &CanvasScaler::scaleFactor);
    registry.Register<CanvasGroup>("CanvasGroup")
        .Field("alpha", &CanvasGroup::alpha)
        .Field("interactable", &CanvasGroup::interactable)
        .Field("blocksRaycasts", &CanvasGroup::blocksRaycasts)
        .Field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups);
    // The registered name differs from the class name: data says "EventSystem" while the component
    // class is EventSystemComponent. EventSystem in C++ is the separate world system.
    registry.Register<EventSystemComponent>("EventSystem");
    // RegisterGraphicFields adds the inherited "color" and "raycastTarget" first, then returns the
    // builder still typed for Image, so Image's own members can follow. Keep the chain in one
    // statement: the helper returns a reference to the builder it was given, which may be a
    // temporary.
    RegisterGraphicFields(registry.Register<Image>("Image"))
        .Field("sprite", &Image::sprite)
        .Field("imageType", &Image::imageType)
        .Field("fillMethod", &Image::fillMethod)
        .Field("fillOrigin", &Image::fillOrigin)
        .Field("fillClockwise", &Image::fillClockwise)
        .Field("fillAmount", &Image::fillAmount, &Image::setFillAmount)
        .Field("preserveAspect", &Image::preserveAspect);
    RegisterGraphicFields(registry.Register<Text>("Text"))
        .Field("text", &Text::text)
        .Field("font", &Text::font)
        .Field("fontSize", &Text::fontSize)
        .Field("fontStyle", &Text::fontStyle)
        .Field("alignment", &Text::alignment)
        .Field("richText", &Text::richText)
        .Field("lineSpacing", &Text::lineSpacing);
    // The tuning values are registered, while the live flakes and the generator are not.
    // "raycastTarget" comes along with the Graphic fields, but UiConfetti::HitTest returns false
    // whatever it is set to.
    RegisterGraphicFields(registry.Register<UiConfetti>("UiConfetti"))
        .Field("count", &UiConfetti::count)
        .Field("launchPoints", &UiConfetti::launchPoints)
        .Field("speed", &UiConfetti::speed)
        .Field("aim", &UiConfetti::aim)
        .Field("spread", &UiConfetti::spread)
        .Field("gravity", &UiConfetti::gravity)
        .Field("drag", &UiConfetti::drag)
        .Field("lifetime", &UiConfetti::lifetime)
        .Field("flakeSize", &UiConfetti::flakeSize);
    // Unlike Image and Text, Button does not go through RegisterGraphicFields, so it gets no
    // "color" here; its tints sit in "colors" and the graphic is named by "targetGraphic".
    // "colors" and "spriteState" are structs, whose members are listed by the StructFields
    // specializations above.
    registry.Register<Button>("Button")
        .Field("interactable", &Button::interactable)
        .Field("transition", &Button::transition)
        .Field("colors", &Button::colors)
        .Field("spriteState", &Button::spriteState)
        .Field("targetGraphic", &Button::targetGraphic)
        .Field("onClick", &Button::onClick);
    // These members need no setters: Layout reads them afresh on every LateUpdate, so a changed
    // value shows at the next layout.
    registry.Register<VerticalLayoutGroup>("VerticalLayoutGroup")
        .Field("spacing", &VerticalLayoutGroup::spacing)
        .Field("paddingTop", &VerticalLayoutGroup::paddingTop)
        .Field("paddingBottom", &VerticalLayoutGroup::paddingBottom)
        .Field("paddingLeft", &VerticalLayoutGroup::paddingLeft)
        .Field("paddingRight", &VerticalLayoutGroup::paddingRight)
        .Field("fitHeight", &VerticalLayoutGroup::fitHeight);
    registry.Register<ScrollRect>("ScrollRect")
        .Field("content", &ScrollRect::content)
        .Field("viewport", &ScrollRect::viewport);
    // RectMask and Backdrop register a name and no fields, so there is nothing to set on them
    // through this table.
    registry.Register<RectMask>("RectMask");
    registry.Register<Backdrop>("Backdrop");
    // WorldText derives from Component, not Graphic, so it lists its own "color" and cannot use
    // RegisterGraphicFields.
    registry.Register<WorldText>("WorldText")
        .Field("text", &WorldText::text)
        .Field("fontSize", &WorldText::fontSize)
        .Field("color", &WorldText::color)
        .Field("bold", &WorldText::bold);
    // One helper serves both joysticks. Its compile-time test on the type adds "moveThreshold" for
    // DynamicJoystick, so that one gets eight fields and Joystick seven.
    RegisterJoystickFields(registry.Register<Joystick>("Joystick"));
    RegisterJoystickFields(registry.Register<DynamicJoystick>("DynamicJoystick"));
}

}  // namespace engine

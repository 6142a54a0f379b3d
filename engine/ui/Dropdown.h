#pragma once
// A drop-down list: the caption shows the chosen option (text and picture);
// a click opens the list of options above everything else (a canvas of its
// own with a high sorting order), a click on an option chooses it and closes
// the list, a click beside the list closes it. The list is built from the
// `template` object when set (its descendant "Item" is copied per option,
// with the "Item Label" text and "Item Image" picture inside it), otherwise
// from plain panels. OnValueChanged carries the new index.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Sprite.h"

namespace engine {

class Text;
class Image;
class RectTransform;

struct OptionData {
    std::string text;
    std::shared_ptr<Sprite> image;
    static void Reflect(Reflector& r);
};

class Dropdown : public Selectable, public IPointerClickHandler {
    ENGINE_TYPE(Dropdown)

public:
    static constexpr int LIST_SORTING_ORDER = 30000;
    static void Reflect(Reflector& r);
    Event<int> OnValueChanged;

    const std::vector<OptionData>& Options() const { return _options; }
    void SetOptions(std::vector<OptionData> options);
    void AddOptions(const std::vector<std::string>& texts);
    void ClearOptions();
    int Value() const { return _value; }
    // Clamped to the options; raises OnValueChanged when it changes.
    void SetValue(int v);
    void SetValueWithoutNotify(int v);
    void RefreshShownValue();
    Text* CaptionText() const { return _captionText.Get(); }
    Image* CaptionImage() const { return _captionImage.Get(); }
    // Where the chosen option's text and picture show (templates give them in data).
    void SetCaptionText(Text* text);
    void SetCaptionImage(Image* image);

    void Show();
    void Hide();
    bool IsExpanded() const { return static_cast<bool>(_list); }
    // The open list's option objects, in order (empty when closed).
    std::vector<GameObject*> ListItems() const;
    // Chooses option `index` from the open list.
    void ChooseFromList(int index);

    void OnPointerClick(PointerEventData& e) override;

protected:
    void Start() override;
    void OnDisable() override;

private:
    GameObject* BuildList();
    std::vector<OptionData> _options;
    int _value = 0;
    Ref<Text> _captionText;
    Ref<Image> _captionImage;
    Ref<RectTransform> _template;
    Ref<GameObject> _list;
    std::vector<Ref<GameObject>> _items;
};

} // namespace engine

/*
 * Turns a click into an open list and a click on an option into a new value. Show builds a
 * temporary branch under the root canvas and keeps a reference to it, and that reference alone
 * says whether the list is open. Each option object carries a DropdownItem that calls
 * ChooseFromList, which closes the list and then sets the value. Changes to options, value or
 * caption targets end in RefreshShownValue. The open list is a snapshot: changing the options does
 * not rebuild it.
 */
#include "engine/ui/Dropdown.h"

#include <algorithm>

#include "engine/core/Instantiate.h"
#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ClickCatcher.h"
#include "engine/ui/DropdownItem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

namespace engine {

ENGINE_COMPONENT(Dropdown, Selectable)

void OptionData::Reflect(Reflector& r) { r.Field("text", &OptionData::text).Field("image", &OptionData::image); }

void Dropdown::Reflect(Reflector& r) {
    r.Field("options", &Dropdown::_options)
        .Field("value", &Dropdown::_value)
        .Field("captionText", &Dropdown::_captionText)
        .Field("captionImage", &Dropdown::_captionImage)
        .Field("template", &Dropdown::_template);
}

namespace {
// Searches depth first below `t`, leaving out `t` itself; the first match in child order wins, and
// null means none.
Transform* FindDeep(Transform& t, const std::string& name) {
    for (Transform* c : t.Children()) {
        if (c->GetGameObject().Name() == name) return c;
        if (Transform* f = FindDeep(*c, name)) return f;
    }
    return nullptr;
}

RectTransform& MakeRect(const std::string& name, Transform* parent) {
    GameObject* go = GameObject::Create(name);
    auto& rt = static_cast<RectTransform&>(go->ReplaceTransform(RectTransform::StaticType()));
    rt.SetParent(parent, false);
    return rt;
}
} // namespace

void Dropdown::Start() { RefreshShownValue(); }

// The list normally hangs under the root canvas, not under this control, so it would stay on
// screen if it were not closed here.
void Dropdown::OnDisable() {
    Selectable::OnDisable();
    Hide();
}

void Dropdown::SetOptions(std::vector<OptionData> options) {
    _options = std::move(options);
    // The inner max keeps the upper bound valid for an empty list, where the index becomes 0. With
    // 3 options, an old index of 5 becomes 2.
    _value = std::clamp(_value, 0, std::max(0, int(_options.size()) - 1));
    RefreshShownValue();
}

// The index stays as it is, so an empty dropdown at 0 starts to show the first text added.
void Dropdown::AddOptions(const std::vector<std::string>& texts) {
    for (const auto& t : texts) _options.push_back({t, nullptr});
    RefreshShownValue();
}

void Dropdown::ClearOptions() {
    _options.clear();
    _value = 0;
    RefreshShownValue();
}

void Dropdown::SetValueWithoutNotify(int v) {
    _value = std::clamp(v, 0, std::max(0, int(_options.size()) - 1));
    RefreshShownValue();
}

void Dropdown::SetValue(int v) {
    int old = _value;
    SetValueWithoutNotify(v);
    // Compared after clamping: asking for 9 among 3 options while 2 is chosen raises nothing.
    if (_value != old) OnValueChanged.Invoke(_value);
}

void Dropdown::SetCaptionText(Text* text) {
    _captionText = text;
    RefreshShownValue();
}

void Dropdown::SetCaptionImage(Image* image) {
    _captionImage = image;
    RefreshShownValue();
}

void Dropdown::RefreshShownValue() {
    // An index outside the options blanks the caption instead of reading past the end. This covers
    // the empty list and a reflected value, which Start does not clamp.
    const OptionData* o = _value >= 0 && _value < int(_options.size()) ? &_options[size_t(_value)] : nullptr;
    if (_captionText) _captionText->SetText(o ? o->text : std::string());
    if (_captionImage) {
        _captionImage->SetSprite(o ? o->image : nullptr);
        _captionImage->SetEnabled(o && o->image);
    }
}

void Dropdown::OnPointerClick(PointerEventData&) {
    if (!IsInteractable()) return;
    if (IsExpanded()) Hide();
    else Show();
}

void Dropdown::Show() {
    if (IsExpanded() || !IsActiveAndEnabled() || _options.empty()) return;
    _list = BuildList();
}

// The reference is cleared first, so the dropdown counts as closed from then on and a nested Hide
// returns at once. Deactivating takes the list out of drawing and ray casts without relying on
// when Destroy takes effect.
void Dropdown::Hide() {
    if (!_list) return;
    GameObject* list = _list.Get();
    _list.Reset();
    _items.clear();
    list->SetActive(false);
    World::Destroy(list);
}

std::vector<GameObject*> Dropdown::ListItems() const {
    std::vector<GameObject*> v;
    for (auto& i : _items)
        if (i) v.push_back(i.Get());
    return v;
}

// Closes before setting the value, so OnValueChanged listeners find the dropdown collapsed.
// Choosing the current option closes the list and raises nothing.
void Dropdown::ChooseFromList(int index) {
    Hide();
    SetValue(index);
}

GameObject* Dropdown::BuildList() {
    Canvas* canvas = GetComponentInParent<Canvas>();
    Transform* host = canvas ? &canvas->RootCanvas()->GetTransform() : &GetTransform();
    RectTransform& list = MakeRect("Dropdown List", host);
    list.Stretch();
    auto* listCanvas = list.GetGameObject().AddComponent<Canvas>();
    // Overriding gives the list its own slot in the drawing order. Without it the list would be
    // drawn, and hit by rays, as part of the host's branch.
    listCanvas->SetOverrideSorting(true);
    listCanvas->SetSortingOrder(LIST_SORTING_ORDER);
    // Behind the options: a click beside the list closes it.
    list.GetGameObject().AddComponent<ClickCatcher>()->OnClick.Add([this] { Hide(); });

    auto* self = dynamic_cast<RectTransform*>(&GetTransform());
    Vector2 size = self ? self->Size() : Vector2(160.f, 40.f);
    if (_template) {
        GameObject* panel = Instantiate(_template->GetGameObject(), &list, false);
        // Over the template's place on screen: its world rectangle, in the list's space.
        if (auto* pr = dynamic_cast<RectTransform*>(&panel->GetTransform())) {
            auto corners = _template->GetWorldCorners();
            Vector3 a = list.InverseTransformPoint(corners[0]), b = list.InverseTransformPoint(corners[2]);
            const Rect r = list.GetRect();
            const Vector2 centre(r.x + r.width * 0.5f, r.y + r.height * 0.5f);
            pr->SetAnchors(Vector2(0.5f), Vector2(0.5f));
            pr->SetPivot(Vector2(0.5f));
            pr->SetSizeDelta({b.x - a.x, b.y - a.y});
            // The anchors sit at the list's centre, so the position is measured from there.
            // Corners (20, 100) and (180, 300) in a list spanning 0 to 360 by 0 to 640 give a size
            // of 160 x 200 and a position of (100, 200) - (180, 320) = (-80, -120).
            pr->SetAnchoredPosition(Vector2((a.x + b.x) * 0.5f, (a.y + b.y) * 0.5f) - centre);
        }
        panel->SetActive(true);
        Transform* proto = FindDeep(panel->GetTransform(), "Item");
        // With no "Item" to copy, the panel opens as it is and ListItems stays empty.
        if (!proto) return &list.GetGameObject();
        auto* protoRect = dynamic_cast<RectTransform*>(proto);
        // Rows stack downward one prototype height apart: at a height of 40, option 2 lies 80
        // below the prototype.
        float step = protoRect ? protoRect->Size().y : size.y;
        for (size_t i = 0; i < _options.size(); ++i) {
            GameObject* item = Instantiate(proto->GetGameObject(), proto->Parent(), false);
            item->SetActive(true);
            item->SetName("Item " + std::to_string(i) + ": " + _options[i].text);
            if (auto* rt = dynamic_cast<RectTransform*>(&item->GetTransform()))
                rt->SetAnchoredPosition(protoRect->AnchoredPosition() - Vector2(0.f, step * float(i)));
            if (Transform* label = FindDeep(item->GetTransform(), "Item Label"))
                if (auto* t = label->GetGameObject().GetComponent<Text>()) t->SetText(_options[i].text);
            if (Transform* pic = FindDeep(item->GetTransform(), "Item Image"))
                if (auto* im = pic->GetGameObject().GetComponent<Image>()) {
                    im->SetSprite(_options[i].image);
                    im->SetEnabled(static_cast<bool>(_options[i].image));
                }
            if (auto* tg = item->GetComponent<Toggle>()) tg->SetIsOnWithoutNotify(int(i) == _value);
            item->AddComponent<DropdownItem>()->Bind(this, int(i));
            _items.emplace_back(item);
        }
        // Hidden once the copies are made, as it lies exactly where option 0 does and would show
        // as an extra row.
        proto->GetGameObject().SetActive(false);
        return &list.GetGameObject();
    }

    // Plain panels: one row per option under the control, the chosen one darker.
    RectTransform& panel = MakeRect("Options", &list);
    panel.SetAnchors(Vector2(0.5f), Vector2(0.5f));
    // The pivot is the panel's top left corner and is placed on the control's bottom left corner,
    // so the panel hangs right below. Three options of height 40 make it 120 tall.
    panel.SetPivot({0.f, 1.f});
    panel.SetSizeDelta({size.x, size.y * float(_options.size())});
    if (self) panel.SetPosition(self->GetWorldCorners()[0]);
    panel.GetGameObject().AddComponent<Image>()->SetColor({0.2f, 0.2f, 0.25f, 1.f});
    for (size_t i = 0; i < _options.size(); ++i) {
        RectTransform& row = MakeRect("Item " + std::to_string(i) + ": " + _options[i].text, &panel);
        // Anchored across the panel's top edge, so a width delta of 0 means full width and
        // positions count down from the top.
        row.SetAnchors({0.f, 1.f}, {1.f, 1.f});
        row.SetPivot({0.5f, 1.f});
        row.SetSizeDelta({0.f, size.y});
        row.SetAnchoredPosition({0.f, -size.y * float(i)});
        auto* bg = row.GetGameObject().AddComponent<Image>();
        bg->SetColor(int(i) == _value ? Color{0.85f, 0.85f, 0.9f, 1.f} : Color::White());
        // Left edge of the text: 10 without a picture; with one, at a row height of 40, it becomes
        // 10 + 48 + 8 = 66.
        float textLeft = 10.f;
        if (_options[i].image) {
            // The option's picture on the left, in its own proportions.
            RectTransform& pic = MakeRect("Item Image", &row);
            pic.SetAnchors({0.f, 0.5f}, {0.f, 0.5f});
            pic.SetPivot({0.f, 0.5f});
            pic.SetSizeDelta({size.y * 1.2f, size.y * 0.7f});
            pic.SetAnchoredPosition({10.f, 0.f});
            auto* im = pic.GetGameObject().AddComponent<Image>();
            im->SetSprite(_options[i].image);
            im->SetPreserveAspect(true);
            // Picture and text both let rays pass to the row's background behind them.
            im->SetRaycastTarget(false);
            textLeft += size.y * 1.2f + 8.f;
        }
        RectTransform& label = MakeRect("Item Label", &row);
        label.Stretch();
        label.SetOffsetMin({textLeft, 0.f});
        auto* t = label.GetGameObject().AddComponent<Text>();
        t->SetText(_options[i].text);
        t->SetColor(Color::Black());
        t->SetAlignment(TextAnchor::MiddleLeft);
        t->SetFontSize(int(size.y * 0.45f));
        t->SetRaycastTarget(false);
        row.GetGameObject().AddComponent<DropdownItem>()->Bind(this, int(i));
        _items.emplace_back(&row.GetGameObject());
    }
    return &list.GetGameObject();
}

} // namespace engine

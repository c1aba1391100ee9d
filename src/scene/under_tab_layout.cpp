/*
 * Builds the nested objects of a scrolling list and joins them: the scroll rect and the list
 * script share the outer object, the mask sits on the viewport, and the content hangs inside it.
 * The content starts without entries.
 */
#include "scene/under_tab_layout.h"

#include "engine/drawing/graphic.h"
#include "engine/widgets/scroll_rect.h"
#include "ui/list/list_item_manager_script.h"

using namespace Engine;

ListItemManagerScript* UnderTabLayout::MakeListView(Transform* parent, const char* name, const char* entryTemplate,
                                                    Insets insets, float margin) {
    constexpr Vector2 kTop{0.5f, 1.0f};
    GameObject* go = GameObject::CreateUI(name, parent);
    go->rectTransform()->Stretch(insets.left, insets.bottom, insets.right, insets.top);
    auto* scroll = go->AddComponent<ScrollRect>();
    scroll->horizontal = false;
    auto* list = go->AddComponent<ListItemManagerScript>();
    list->itemEntryTemplate = entryTemplate;
    list->startMargin = margin;
    list->endMargin = margin;
    GameObject* viewport = GameObject::CreateUI("Viewport", go->transform());
    viewport->rectTransform()->Stretch();
    viewport->rectTransform()->set_pivot(kTop);
    viewport->AddComponent<RectMask>();
    RectTransform* content = GameObject::CreateUI("Content", viewport->transform())->rectTransform();
    // Anchored across the viewport's top edge, the content follows its width, while its height
    // stays free to differ.
    content->set_anchorMin({0.0f, 1.0f});
    content->set_anchorMax({1.0f, 1.0f});
    // With the pivot at the top, added height extends downwards and the first entry stays in
    // place.
    content->set_pivot(kTop);
    scroll->set_viewport(viewport->rectTransform());
    scroll->set_content(content);
    return list;
}

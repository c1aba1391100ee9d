/*
 * Shows a long scrolled grid through a small pool of entry objects, two rows more than fit the
 * window. Init measures the template, works out the pitch and builds the pool; Update then runs
 * Recycle, which compares the content's y with topBound and botBound, rotates whole rows in
 * myScrollContents and lets Rebind place and refill the entries whose index changed. topId, botId,
 * the bounds and the list order describe one state and must move together. An entry's SetId may
 * call Init again; the loops under way notice it by builds_.
 */
#include "ui/list/list_item_manager_script.h"

#include <algorithm>
#include <cmath>

#include "base/log.h"
#include "engine/objects/game_object.h"
#include "engine/objects/rect_transform.h"
#include "engine/resources/resources.h"
#include "engine/widgets/scroll_rect.h"
#include "ui/list/list_item_parent_script.h"

using namespace Engine;

namespace {

constexpr Vector3 kShown{1.0f, 1.0f, 0.0f};
constexpr Vector3 kHidden{0.0f, 0.0f, 0.0f};

// How many times b fits into a, at least 1; a huge ratio is held to a count an int keeps.
std::int32_t FitCount(float a, float b) {
    // The fraction is dropped: a window of 650 and an entry of 200 give 3. The cap must come
    // before the cast, as a float beyond the int range has no defined conversion.
    const float ratio = std::max(1.0f, a / b);
    return static_cast<std::int32_t>(std::min(ratio, 1.0e6f));
}

Vector2 SizeOf(const RectTransform* rect) {
    const Rect r = rect->rect();
    return {r.width, r.height};
}

}  // namespace

RectTransform* ListItemManagerScript::ScrollContent() const {
    const auto* scroll = GetComponent<ScrollRect>();
    return scroll != nullptr ? scroll->content() : nullptr;
}

void ListItemManagerScript::DestroyEntries() {
    for (const Entry& entry : myScrollContents) {
        if (RectTransform* rect = entry.rect.get()) DestroyImmediate(rect->gameObject());
    }
    myScrollContents = {};
}

// The failing exits of Init come here with their entries already destroyed, so a failed build
// leaves an empty list and Update stays idle.
bool ListItemManagerScript::Fail() {
    isInit = false;
    return false;
}

bool ListItemManagerScript::Init(std::int32_t _itemCount, bool _verticalAlign) {
    // Counted first, so that a loop of an earlier build or of Rebind sees, once SetId returns,
    // that its entries were replaced.
    ++builds_;
    const std::string& name = gameObject()->name();
    verticalAlign = _verticalAlign;
    if (_itemCount < 0) {
        Log::Warning("ListItemManagerScript on {}: {} entries asked for; showing none", name, _itemCount);
        _itemCount = 0;
    }
    itemCount = _itemCount;
    RectTransform* content = ScrollContent();
    if (content != nullptr) content->set_pivot({0.5f, verticalAlign ? 1.0f : 0.0f});

    DestroyEntries();
    isInit = true;
    targetContent = content;
    if (content == nullptr) {
        Log::Error("ListItemManagerScript on {} needs a ScrollRect with a content on its object", name);
        return Fail();
    }
    if (const auto* viewport = dynamic_cast<const RectTransform*>(content->parent());
        viewport != nullptr && viewport->pivot().y != 1.0f && !warnedPivot_) {
        warnedPivot_ = true;
        Log::Warning(
            "ListItemManagerScript on {}: the viewport {} should have its pivot on its top edge (y 1); the "
            "scroll is read from the content's local y",
            name, viewport->gameObject()->name());
    }

    // The first entry object is made now to measure the template, and becomes the first of the grid.
    GameObject* first = Resources::Instantiate(itemEntryTemplate, content->transform());
    RectTransform* firstRect = first != nullptr ? first->rectTransform() : nullptr;
    if (firstRect == nullptr) {
        Log::Error("ListItemManagerScript on {}: the entry template \"{}\" does not make a UI object", name,
                   itemEntryTemplate);
        if (first != nullptr) DestroyImmediate(first);
        return Fail();
    }
    viewSize = rectTransform() != nullptr ? SizeOf(rectTransform()) : Vector2{};
    itemSize = SizeOf(firstRect);
    // The counts below divide by the entry size, and a window without height moves rows
    // forever: neither is a list.
    if (!(viewSize.x > 0.0f && viewSize.y > 0.0f && itemSize.x > 0.0f && itemSize.y > 0.0f)) {
        Log::Error(
            "ListItemManagerScript on {}: the window is {} x {} and the entry template \"{}\" is {} x {}; "
            "both need a positive size",
            name, viewSize.x, viewSize.y, itemEntryTemplate, itemSize.x, itemSize.y);
        Log::Error("{}", kZeroMargin);
        DestroyImmediate(first);
        return Fail();
    }

    widthCount = FitCount(viewSize.x, itemSize.x);
    heightCount = FitCount(viewSize.y, itemSize.y);
    if (autoMargin) {
        if (useFixedWidthCount) widthCount = fixedWidthCount;
        if (widthCount <= 0) widthCount = 1;
        float d = static_cast<float>(heightCount) + 1.0f;
        if (heightCount <= 0) {
            d = 2.0f;
            heightCount = 1;
        }
        // The pitch is the entry plus one gap, with one gap more than there are columns: a width
        // of 640 with three entries of 200 leaves 40, so 10 per gap and a pitch of 210. A fixed
        // count of 4 makes the gap -32 and the entries overlap.
        margin.x = itemSize.x +
                   (viewSize.x - itemSize.x * static_cast<float>(widthCount)) / (static_cast<float>(widthCount) + 1.0f);
        margin.y = itemSize.y + (viewSize.y - itemSize.y * static_cast<float>(heightCount)) / d;
    } else {
        margin = inputMargin;
    }

    if (fitContentSize) {
        const float rows = std::ceil(static_cast<float>(itemCount) / static_cast<float>(widthCount));
        // One gap above each row and one below the last: 10 entries in 3 columns make 4 rows, and
        // a height of 100 at a pitch of 110 gives 110 * 5 - 100 = 450 plus the margins. The part
        // the anchors stretch is taken off below because sizeDelta is measured relative to it.
        const float height = startMargin + endMargin + margin.y * (rows + 1.0f) - itemSize.y;
        const float stretched = content->parentSize().y * (content->anchorMax().y - content->anchorMin().y);
        content->set_sizeDelta({content->sizeDelta().x, height - stretched});
    }

    // A pitch of 0 stacks every row on one place; below 0 the recycling never catches up.
    if (!(margin.x > 0.0f && margin.y > 0.0f)) {
        Log::Error("{}", kZeroMargin);
        if (margin.x != 0.0f && margin.y != 0.0f) {
            Log::Error("ListItemManagerScript on {}: the pitch is {} x {}; both must be above 0", name, margin.x,
                       margin.y);
        }
        DestroyImmediate(first);
        return Fail();
    }
    inputMargin = margin;

    const std::uint32_t build = builds_;
    // Row 0 is a spare row ahead of the first entry. With 4 rows and 3 columns the loop makes 6
    // rows, indexes -3 to 14, the range topId and botId take below. Entries outside the item range
    // are scaled to nothing but stay in the pool.
    for (std::int32_t i = 0; i <= heightCount + 1; ++i) {
        for (std::int32_t j = 0; j < widthCount; ++j) {
            GameObject* go = (i == 0 && j == 0) ? first : Resources::Instantiate(itemEntryTemplate, content);
            RectTransform* rect = go != nullptr ? go->rectTransform() : nullptr;
            if (rect == nullptr) {
                Log::Error("ListItemManagerScript on {}: the entry template \"{}\" stopped making UI objects", name,
                           itemEntryTemplate);
                if (go != nullptr) DestroyImmediate(go);
                DestroyEntries();
                return Fail();
            }
            const std::int32_t k = (i - 1) * widthCount + j;
            if (fitChildPosition) PlaceCell(rect, i, j);
            auto* item = go->GetComponent<ListItemParentScript>();
            myScrollContents.PushBack(Entry{rect, item, k});
            if (0 <= k && k < itemCount) {
                rect->set_localScale(kShown);
                if (item != nullptr) item->SetId(k, this);
                if (builds_ != build) return isInit;  // the entry rebuilt the list
            } else {
                rect->set_localScale(kHidden);
            }
        }
    }
    if (myScrollContents.GetFirstItem()->myValue.item.get() == nullptr) {
        Log::Warning(
            "ListItemManagerScript on {}: the entry template \"{}\" has no ListItemParentScript; entries "
            "are placed but never drawn",
            name, itemEntryTemplate);
    }

    topId = -widthCount;
    botId = (heightCount + 1) * widthCount - 1;
    // The bounds stay one window height apart and start at the content's resting position. With
    // the viewport's pivot on its top edge, top-down content rests at local y 0, while bottom-up
    // content, with its pivot on its lower edge, rests at -viewSize.y.
    if (verticalAlign) {
        topBound = -startMargin;
        botBound = -viewSize.y - startMargin;
    } else {
        topBound = viewSize.y + startMargin;
        botBound = startMargin;
    }
    if (auto* scroll = GetComponent<ScrollRect>()) {
        scroll->set_verticalNormalizedPosition(alignType == StartPosition::down ? 0.0f : 1.0f);
    }
    return true;
}

// Init resets the scroll, so the old position is read before it and written back after, even when
// the build fails. controlPos is added only if that position is more than 10 away from one window
// height: top-down with a window of 600, y 605 is kept and 620 is shifted.
void ListItemManagerScript::ReInit(std::int32_t _itemCount, bool _verticalAlign, Vector2 controlPos) {
    RectTransform* content = ScrollContent();
    const Vector3 before = content != nullptr ? content->localPosition() : Vector3{};
    Init(_itemCount, _verticalAlign);
    if (content == nullptr) return;
    const float e = verticalAlign ? before.y - viewSize.y : before.y + viewSize.y;
    if (std::abs(e) > 10.0f) {
        content->set_localPosition({before.x + controlPos.x, before.y + controlPos.y, before.z});
    } else {
        content->set_localPosition(before);
    }
    content->set_offsetMin({0.0f, content->offsetMin().y});
    content->set_offsetMax({0.0f, content->offsetMax().y});
}

void ListItemManagerScript::PlaceCell(RectTransform* rect, std::int32_t row, std::int32_t column) const {
    // Whole columns: an odd count is centred on the content's pivot, an even one sits half a
    // pitch to the left.
    const std::int32_t firstColumn = -widthCount / 2;
    // With 3 columns firstColumn is -1 and the cells stand at -1, 0 and 1 pitches; with 4 it is
    // -2, giving -2 to 1.
    const float x = margin.x * static_cast<float>(column) + margin.x * static_cast<float>(firstColumn);
    // The half height assumes an entry pivot at mid-height. With a height of 100, a pitch of 110
    // and no start margin, top-down row 0 is centred at 50, just outside the content, and row 1,
    // which holds entry 0, at -60, one gap of 10 inside.
    const float y = verticalAlign ? itemSize.y * 0.5f - margin.y * static_cast<float>(row) - startMargin
                                  : startMargin - itemSize.y * 0.5f + margin.y * static_cast<float>(row);
    rect->set_localPosition({x, y, 0.0f});
}

void ListItemManagerScript::Place(RectTransform* rect, std::int32_t index) const {
    const std::int32_t r = index / widthCount;
    PlaceCell(rect, r + 1, index - widthCount * r);
}

void ListItemManagerScript::Update() {
    if (isInit) Recycle();
}

void ListItemManagerScript::Recycle() {
    const RectTransform* content = targetContent.get();
    if (content == nullptr || widthCount <= 0 || !(margin.y > 0.0f)) return;
    const float p = -std::trunc(content->localPosition().y);
    if (!std::isfinite(p)) return;
    // Enough row moves to cross the whole content in one frame; a content flung further
    // away than that catches up over the next frames instead of stalling this one.
    const std::int32_t rows = (itemCount + widthCount - 1) / widthCount;
    const std::int32_t limit = rows + heightCount + 3;
    const float half = margin.y * 0.5f;

    // Moving one entry at a time keeps the row's column order, and both ends of the index range
    // shift along, so the entry at position n of the list stands for index topId + n.
    auto toFront = [this] {
        for (std::int32_t n = 0; n < widthCount; ++n) {
            --topId;
            --botId;
            myScrollContents.PushFront(myScrollContents.PopBack());
        }
    };
    auto toBack = [this] {
        for (std::int32_t n = 0; n < widthCount; ++n) {
            ++topId;
            ++botId;
            myScrollContents.PushBack(myScrollContents.PopFront());
        }
    };

    std::int32_t moves = 0;
    // Top-down, the first step brings the last row up to the front; bottom-up it takes the
    // first row to the back. The bounds move the same way in both layouts.
    for (std::int32_t n = 0; n < limit && topBound + half < p; ++n, ++moves) {
        verticalAlign ? toFront() : toBack();
        topBound += margin.y;
        botBound += margin.y;
    }
    for (std::int32_t n = 0; n < limit && p - viewSize.y < botBound - half; ++n, ++moves) {
        verticalAlign ? toBack() : toFront();
        topBound -= margin.y;
        botBound -= margin.y;
    }
    // Refilling waits until the rotations are done, so a fling over many rows calls SetId at most
    // once per entry.
    if (moves > 0) Rebind();
}

void ListItemManagerScript::Rebind() {
    const std::uint32_t build = builds_;
    std::int32_t index = topId;
    for (Entry& entry : myScrollContents) {
        const std::int32_t k = index++;
        // Rotation leaves the other entries with the index they had, so a step of one row refills
        // one row.
        if (entry.index == k) continue;
        entry.index = k;
        RectTransform* rect = entry.rect.get();
        if (rect == nullptr) continue;  // destroyed by someone else; its place stays empty
        Place(rect, k);
        if (0 <= k && k < itemCount) {
            if (ListItemParentScript* item = entry.item.get()) {
                item->SetId(k, this);
                if (builds_ != build) return;  // the entry rebuilt the list
            }
            rect->set_localScale(kShown);
        } else {
            rect->set_localScale(kHidden);
        }
    }
}

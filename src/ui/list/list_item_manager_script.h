#pragma once

#include <cstdint>
#include <string>

#include "assist/direction_stack.h"
#include "base/math.h"
#include "base/object.h"
#include "engine/objects/component.h"

namespace Engine {
class RectTransform;
class ScrollRect;
}  // namespace Engine

class ListItemParentScript;

// A scrolling grid of itemCount entries drawn by only enough entry objects to fill the
// window plus a spare row above and one below. It sits on a scroll view (an
// Engine::ScrollRect on the same object, whose rectangle is the window); while the player
// scrolls, a row that leaves the window on one side moves to the other and is bound to the
// entries that now belong there (ListItemParentScript::SetId on the entry's component).
//
// The scene: the content is a child of the viewport, anchored along the viewport's top
// edge and stretched across it (anchors (0, 1) to (1, 1)); the viewport's pivot lies on
// its top edge, since the scroll is read from the content's local y.
class ListItemManagerScript : public Engine::Component {
public:
    enum class StartPosition { up = 0, down = 1 };

    // One entry object of myScrollContents and the entry index it holds now.
    struct Entry {
        Engine::Ref<Engine::RectTransform> rect;
        Engine::Ref<ListItemParentScript> item;  // empty when the template has no entry component
        std::int32_t index = 0;
    };

    // Scene settings.
    bool fitChildPosition = true;  // place entry objects on the grid
    bool fitContentSize = true;    // size the content to hold every row
    // Template path (Engine::Resources::RegisterTemplate) of one entry object; its
    // rectangle gives the entry size.
    std::string itemEntryTemplate;
    float startMargin = 0.0f;  // space before the first row
    float endMargin = 0.0f;    // and after the last
    StartPosition alignType = StartPosition::up;
    bool autoMargin = true;     // derive the grid pitch from the window size
    bool verticalAlign = true;  // top-down; replaced by Init's argument
    // The pitch when autoMargin is off; after every build, the pitch in use.
    Engine::Vector2 inputMargin{};
    bool useFixedWidthCount = false;  // with autoMargin: force fixedWidthCount columns
    std::int32_t fixedWidthCount = 1;
    std::int32_t itemCount = 100;  // replaced by Init's argument

    // Set by the build.
    Engine::Ref<Engine::RectTransform> targetContent;  // the scroll view's content
    Engine::Vector2 viewSize{};                        // this object's rectangle: the window
    Engine::Vector2 itemSize{};                        // the template's rectangle
    Engine::Vector2 margin{};                          // pitch in use: column distance x, row distance y
    std::int32_t widthCount = 0;                       // columns
    std::int32_t heightCount = 0;                      // rows that fit the window
    // Every entry object in index order: position n holds entry topId + n.
    Brannoc::Assist::DirectionStack<Entry> myScrollContents;
    float topBound = 0.0f;  // window edges, in content coordinates, that trigger recycling
    float botBound = 0.0f;
    std::int32_t topId = 0;  // entry indices of the first and the last object
    std::int32_t botId = 0;
    bool isInit = false;

    // Builds the list for _itemCount entries from scratch and scrolls to its start. Fails,
    // with an error in the log and isInit false, on a missing scroll view or template, a
    // window or entry without a positive size, or a pitch that is not above 0.
    bool Init(std::int32_t _itemCount, bool _verticalAlign = true);
    // Builds it again but keeps the player's scroll position (shifted by controlPos when
    // away from the start); the rows for that position are bound on the next frame.
    void ReInit(std::int32_t _itemCount, bool _verticalAlign = true, Engine::Vector2 controlPos = {});

protected:
    void Update() override;

private:
    static constexpr const char* kZeroMargin = "You cannot set margin '0'";

    Engine::RectTransform* ScrollContent() const;
    void DestroyEntries();
    bool Fail();
    // Grid row (0 is the spare row above the first entries) and column.
    void PlaceCell(Engine::RectTransform* rect, std::int32_t row, std::int32_t column) const;
    void Place(Engine::RectTransform* rect, std::int32_t index) const;
    // Puts every object whose index changed at its place and binds or hides it, once per
    // frame however many rows it travelled.
    void Rebind();
    void Recycle();

    // Counts builds, so that a SetId that rebuilds the list stops the loop that called it.
    std::uint32_t builds_ = 0;
    bool warnedPivot_ = false;
};

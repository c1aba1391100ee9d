// The recycling list with 154 entries in a 600 x 1000 window of 180 x 200 entries (3
// columns, 21 objects), scrolled down its whole length and back for 600 frames: at a
// drag's pace (31 px a frame), and as flings of 5 and of 12 rows a frame (the objects are
// 7 rows, so at 12 each object travels more than once a frame). Reports the time per
// frame, the scene objects made after the first build (0: scrolling only moves objects),
// SetId calls per moved entry (1: an object that comes to show another entry is drawn
// once that frame, however far it travelled) and heap allocations per frame.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "alloc_counter.h"
#include "engine/objects/game_object.h"
#include "engine/objects/rect_transform.h"
#include "engine/objects/runtime.h"
#include "engine/resources/resources.h"
#include "engine/time/clock.h"
#include "engine/widgets/scroll_rect.h"
#include "ui/list/list_item_manager_script.h"
#include "ui/list/list_item_parent_script.h"

using namespace Engine;

namespace {

constexpr const char* kEntryTemplate = "Prefabs/BenchListEntry";
constexpr int kEntries = 154;
constexpr int kFramesPerRun = 600;

std::uint64_t g_created = 0;
std::uint64_t g_binds = 0;

class CountingEntry : public ListItemParentScript {
public:
    void SetId(std::int32_t _myId, ListItemManagerScript* _listManager) override {
        ListItemParentScript::SetId(_myId, _listManager);
        ++g_binds;
    }
};

struct ListScene {
    Runtime runtime{std::make_unique<SteppedClock>()};
    ListItemManagerScript* list = nullptr;
    RectTransform* content = nullptr;
    float hidden = 0.0f;  // how far the content scrolls

    ListScene() {
        Resources::RegisterTemplate(kEntryTemplate, [](Transform* parent) {
            ++g_created;
            GameObject* go = GameObject::CreateUI("Entry", parent);
            go->rectTransform()->Place({0.5f, 1.0f}, {0.5f, 0.5f}, {0, 0}, {180, 200});
            go->AddComponent<CountingEntry>();
            return go;
        });
        GameObject* view = GameObject::CreateUI("List");
        view->rectTransform()->Place({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {600, 1000});
        auto* scroll = view->AddComponent<ScrollRect>();
        scroll->movementType = ScrollRect::MovementType::Unrestricted;
        list = view->AddComponent<ListItemManagerScript>();
        list->itemEntryTemplate = kEntryTemplate;
        GameObject* viewport = GameObject::CreateUI("Viewport", view->transform());
        viewport->rectTransform()->Stretch();
        viewport->rectTransform()->set_pivot({0.5f, 1.0f});
        content = GameObject::CreateUI("Content", viewport->transform())->rectTransform();
        content->set_anchorMin({0, 1});
        content->set_anchorMax({1, 1});
        content->set_sizeDelta({0, 1000});
        scroll->set_viewport(viewport->rectTransform());
        scroll->set_content(content);
        list->Init(kEntries);
        hidden = content->rect().height - 1000.0f;
    }

    // Frame f of a run: down the whole length and back, speed pixels a frame.
    float ScrollAt(int frame, float speed) const {
        const float travelled = std::fmod(speed * static_cast<float>(frame), 2.0f * hidden);
        return travelled <= hidden ? travelled : 2.0f * hidden - travelled;
    }
    void Frame(int frame, float speed) {
        content->set_anchoredPosition({0, ScrollAt(frame, speed)});
        runtime.Frame();
    }
};

void BM_ScrollRecyclingList(benchmark::State& state) {
    const auto speed = static_cast<float>(state.range(0));
    g_created = 0;
    ListScene scene;
    if (!scene.list->isInit || scene.list->myScrollContents.Count() != 21) {
        state.SkipWithError("the list did not build");
        return;
    }
    const std::uint64_t createdByBuild = g_created;

    // A first run, not timed, that also walks the objects around every frame: an object
    // moved when its index changed, and it is owed one SetId when its new index is an entry.
    struct Held {
        const RectTransform* rect;
        std::int32_t index;
    };
    std::vector<Held> held;
    std::uint64_t moved = 0;
    const std::uint64_t bindsBefore = g_binds;
    for (int f = 0; f < kFramesPerRun; ++f) {
        held.clear();
        for (const auto& e : scene.list->myScrollContents) held.push_back({e.rect.get(), e.index});
        scene.Frame(f, speed);
        for (const auto& e : scene.list->myScrollContents) {
            if (e.index < 0 || e.index >= kEntries) continue;
            for (const Held& h : held) {
                if (h.rect == e.rect.get() && h.index != e.index) ++moved;
            }
        }
    }
    const std::uint64_t bindsInRun = g_binds - bindsBefore;

    const std::uint64_t allocsBefore = BenchAlloc::Count();
    const auto start = std::chrono::steady_clock::now();
    std::int64_t frames = 0;
    for (auto _ : state) {
        for (int f = 0; f < kFramesPerRun; ++f) scene.Frame(f, speed);
        frames += kFramesPerRun;
    }
    const std::chrono::duration<double, std::nano> elapsed = std::chrono::steady_clock::now() - start;
    const auto perFrame = static_cast<double>(frames > 0 ? frames : 1);
    state.counters["ns_per_frame"] = elapsed.count() / perFrame;
    state.counters["allocs_per_frame"] = static_cast<double>(BenchAlloc::Count() - allocsBefore) / perFrame;
    state.counters["created_after_build"] = static_cast<double>(g_created - createdByBuild);
    state.counters["moved_entries_per_run"] = static_cast<double>(moved);
    state.counters["rebinds_per_moved_entry"] =
        moved > 0 ? static_cast<double>(bindsInRun) / static_cast<double>(moved) : 0.0;
}
BENCHMARK(BM_ScrollRecyclingList)
    ->ArgName("px_per_frame")
    ->Arg(31)
    ->Arg(1000)
    ->Arg(2400)
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

/*
 * Builds the band that reports a failed save and connects it to SaveManager::onSaveProblem. From
 * then on a reported problem passes through NoticeTerm to a localization term, the save folder is
 * filled into the text, and the toast shows it. The handler is assigned last, once the toast has
 * its panel, background and label.
 */
#include <string>

#include "base/object.h"
#include "core/saves/save_manager.h"
#include "engine/drawing/graphic.h"
#include "engine/drawing/image.h"
#include "engine/drawing/sprite.h"
#include "engine/objects/game_object.h"
#include "engine/objects/rect_transform.h"
#include "engine/resources/resources.h"
#include "engine/text/localization.h"
#include "engine/text/text.h"
#include "scene/scene_builders.h"
#include "scene/ui_style.h"
#include "ui/toast_notice.h"

using namespace Engine;
using Brannoc::Reflection::UI::ToastNotice;

namespace {

// WriteError doubles as the general answer: None and a value outside the enum also leave the
// switch and get its term. With no default label, a compiler can warn when a new SaveProblem is
// not handled here.
const char* NoticeTerm(SaveProblem problem) {
    switch (problem) {
        case SaveProblem::DiskFull:
            return "SaveProblemDiskFull";
        case SaveProblem::ReadOnly:
            return "SaveProblemReadOnly";
        case SaveProblem::PermissionDenied:
            return "SaveProblemPermission";
        case SaveProblem::ReadError:
            return "SaveProblemReadError";
        case SaveProblem::Unverified:
            return "SaveProblemUnverified";
        case SaveProblem::None:
        case SaveProblem::WriteError:
            break;
    }
    return "SaveProblemWriteError";
}

}  // namespace

// The notice that tells the player a save failed: a band across the wall between the
// chance panel and the blacksmith, over every screen and dialog, that lets touches
// through. Built last so that it draws on top.
void BuildNotices(GameSceneContext& /*ctx*/) {
    GameObject* layer = GameObject::CreateUI("NoticeCanvas");
    layer->AddComponent<Canvas>()->sortingOrder = UiStyle::kNoticeCanvasOrder;
    layer->rectTransform()->Stretch();
    GameObject* root = GameObject::CreateUI("SaveNotice", layer->transform());
    root->rectTransform()->Stretch();
    auto* toast = root->AddComponent<ToastNotice>();

    GameObject* panel = GameObject::CreateUI("Panel", root->transform());
    // Anchor and pivot are both the top centre, so the offset is measured from the screen's top
    // edge to the panel's own.
    panel->rectTransform()->Place({0.5f, 1.0f}, {0.5f, 1.0f}, {0.0f, -620.0f}, {980.0f, 230.0f});
    auto* background = panel->AddComponent<Image>();
    background->set_sprite(Resources::Load<Sprite>("Sprites/UI/Panel"));
    background->type = Image::Type::Sliced;
    background->set_color(Color{0.35f, 0.08f, 0.06f, 0.94f});
    background->set_raycastTarget(false);

    GameObject* message = GameObject::CreateUI("Message", panel->transform());
    message->rectTransform()->Stretch(40.0f, 24.0f, 40.0f, 24.0f);
    Text* label = UiStyle::AddLabel(message, nullptr, 38);
    label->set_wrap(true);

    toast->panel = panel;
    toast->background = background;
    toast->label = label;

    // The handler stays in SaveManager after this function returns and may outlive the toast, so
    // it captures a Ref and checks it on each call instead of keeping the raw pointer.
    const Ref<ToastNotice> shown(toast);
    SaveManager::onSaveProblem = [shown](SaveProblem problem, const std::filesystem::path& folder) {
        ToastNotice* notice = shown.get();
        if (notice == nullptr) return;
        // The text is looked up at each report, not when the scene is built: DiskFull, for
        // example, fetches SaveProblemDiskFull with the folder's path as its parameter.
        notice->Show(Localization::GetTermWithParams(NoticeTerm(problem), {{"folder", folder.string()}}));
    };
}

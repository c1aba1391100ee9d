/*
 * Shows and hides the notice by switching its own game object, and keeps the last saved path so
 * that the copy and folder actions have something to work on.
 */
#include "services/clip/clip_share_notice.h"

#include "engine/objects/game_object.h"
#include "engine/text/text.h"
#include "platform/share_sheet.h"

using namespace Engine;

void ClipShareNotice::Awake() {
    instance = this;
    gameObject()->SetActive(false);
}

void ClipShareNotice::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void ClipShareNotice::Show(const std::filesystem::path& saved) {
    shown_ = saved;
    if (Text* text = pathText.get()) text->set_text(saved.string());
    gameObject()->SetActive(true);
}

void ClipShareNotice::Hide() { gameObject()->SetActive(false); }

// Does nothing until Show has stored a path.
void ClipShareNotice::CopyPath() const {
    if (!shown_.empty()) DesktopShareSheet::CopyPath(shown_);
}

void ClipShareNotice::OpenFolder() const {
    if (sheet && !shown_.empty()) sheet->OpenFolder(shown_);
}

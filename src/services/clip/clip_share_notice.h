#pragma once

#include <filesystem>
#include <memory>

#include "base/object.h"
#include "engine/objects/component.h"

namespace Engine {
class DesktopShareSheet;
class Text;
}  // namespace Engine

// The desktop's stand-in for a share sheet: says where the shared GIF was saved, with a
// button that copies the path and one that opens its folder. Sits on the notice's root.
class ClipShareNotice : public Engine::Component {
public:
    static inline ClipShareNotice* instance = nullptr;

    Engine::Ref<Engine::Text> pathText;
    std::shared_ptr<Engine::DesktopShareSheet> sheet;

    void Show(const std::filesystem::path& saved);
    void Hide();
    void CopyPath() const;
    void OpenFolder() const;
    const std::filesystem::path& shownPath() const { return shown_; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    std::filesystem::path shown_;
};

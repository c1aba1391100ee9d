#pragma once

#include <string>

#include "base/object.h"
#include "ui/tree/tree_line_manager.h"

namespace Engine {
class Text;
}  // namespace Engine

// One constellation's chart, the view of its tab: the stars under itemGroup, the lines
// under lineGroup and the point counter. Enabling it shows the points, then refreshes
// every star; the counter follows a change of language while it is shown.
class ConstellationTabManager : public TreeLineManager {
public:
    Engine::Ref<Engine::Text> pointText;
    std::string constellationId;

    ~ConstellationTabManager() override;

    // pointText shows the term "ConstellationPoint", " : " and the constellation's points
    // (0 for an id without an entry).
    void UpdateUI();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void StopListening();

    int languageListener_ = 0;
};

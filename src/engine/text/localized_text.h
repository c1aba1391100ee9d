#pragma once

#include <string>
#include <string_view>

#include "engine/objects/component.h"
#include "engine/text/localization.h"

namespace Engine {

class Text;

// Shows a localisation term in the Text on the same object: the term's text in the current
// language with its named parameters put in. It refreshes when the term or a parameter
// changes, and when the language changes (at once while enabled, otherwise when it is
// enabled again). Without a term it leaves the Text as it is.
class LocalizedText : public Component {
public:
    ~LocalizedText() override;

    const std::string& term() const { return term_; }
    void SetTerm(std::string_view key);
    // The term and all its parameters in one call (parameters not listed are dropped).
    void SetTerm(std::string_view key, TermParams params);
    // Sets one parameter ("value", "level", ...), keeping the others.
    void SetParam(std::string_view name, std::string_view value);
    // The value of a parameter; empty if it was never set.
    std::string_view GetParam(std::string_view name) const;
    const TermParams& params() const { return params_; }
    void ClearParams();

    // Writes the localised text into the Text now.
    void Refresh();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void StopListening();

    std::string term_;
    TermParams params_;
    int listener_ = 0;
};

}  // namespace Engine

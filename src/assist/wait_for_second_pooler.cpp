#include "assist/wait_for_second_pooler.h"

namespace Brannoc::Assist {

WaitForSecondPooler* WaitForSecondPooler::instance = nullptr;

WaitForSecondPooler& WaitForSecondPooler::Instance() {
    if (instance == nullptr) instance = new WaitForSecondPooler();  // lives for the whole run
    return *instance;
}

// Map elements keep their address when the map grows, so the references handed out stay valid.
const Engine::WaitForSeconds& WaitForSecondPooler::GetWaitForSeconds(float second) {
    auto& pooled = Instance().pooled;
    auto found = pooled.find(second);
    if (found == pooled.end()) found = pooled.emplace(second, Engine::WaitForSeconds{second}).first;
    return found->second;
}

const Engine::WaitForSecondsRealtime& WaitForSecondPooler::GetWaitForRealSeconds(float second) {
    auto& pooled = Instance().pooledRealtime;
    auto found = pooled.find(second);
    if (found == pooled.end()) found = pooled.emplace(second, Engine::WaitForSecondsRealtime{second}).first;
    return found->second;
}

}  // namespace Brannoc::Assist

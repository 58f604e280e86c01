#pragma once
// Clean-up that runs when a scope ends, whether by return or by exception.
#include <utility>

namespace platform
{

template <class F> class TFinalement
{
public:
    explicit TFinalement(F aAction) : FAction(std::move(aAction)) {}
    ~TFinalement() { FAction(); }
    TFinalement(const TFinalement &) = delete;
    TFinalement &operator=(const TFinalement &) = delete;

private:
    F FAction;
};

} // namespace platform

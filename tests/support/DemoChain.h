#pragma once
// A suite that runs on the demo chain: the central schemas loaded with the demo rows before its
// first test, and left empty after its last, for the other suites start from empty schemas.
#include "support/TestDatabase.h"

namespace faunora::test {

template <class Base>
class DemoChainSuite : public Base {
protected:
    static void SetUpTestSuite() { s_demo = reloadCentralDatabase(true); }
    static void TearDownTestSuite()
    {
        if (s_demo)
            reloadCentralDatabase(false);
    }
    // Whether the demo chain is there (there is no test database outside scripts/test).
    static bool demoLoaded() { return s_demo; }

private:
    static inline bool s_demo = false;
};

} // namespace faunora::test

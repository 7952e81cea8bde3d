#pragma once
// Fixture for tests of the system's own routines and screens over the central database: the process
// context points at the test server, and starts from a clean state.
#include "core/ProcessContext.h"
#include "support/TestDatabase.h"

namespace faunora::test {

class CoreDbTest : public CentralDbTest {
protected:
    void SetUp() override
    {
        CentralDbTest::SetUp();
        if (IsSkipped())
            return;
        resetProcessContext();
        CnStringProdutos = testCnStringProdutos();
        CnStringClientes = testCnStringClientes();
    }
};

} // namespace faunora::test

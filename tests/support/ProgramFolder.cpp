#include "support/ProgramFolder.h"

#include "platform/LocalDb.h"
#include "platform/Settings.h"

namespace faunora::test {

TempProgramFolder::TempProgramFolder()
{
    LocalDb::closeAll();
    setProgramFolderForTests(m_dir.path());
}

TempProgramFolder::~TempProgramFolder()
{
    LocalDb::closeAll();
    setProgramFolderForTests(QString());
}

} // namespace faunora::test

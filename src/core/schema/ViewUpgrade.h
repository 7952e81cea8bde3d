#pragma once
// The views the program reads belong to the chain, which may define them its own way. A view that is
// missing, or that lacks a column the program's own definition lists (an invalid view lists none), is
// made from the program's definition, and the line says what the view was before, for the chain to
// compare (a view holds no rows). A view with every column is left as the chain made it. The columns
// of the program's definition are the server's: read from a probe view made and dropped.
namespace faunora {

class SqlSession;
class UpgradeLog;
struct CentralScript;

void upgradeViews(SqlSession& db, const CentralScript& views, UpgradeLog& log);

} // namespace faunora

#pragma once
// One central schema brought up to its script: each table the script defines is created when
// missing; a table that exists gets the columns and keys it lacks, and a column defined otherwise
// gets this version's definition where nothing stored changes (a longer VARCHAR, NULL allowed, another
// default); a key of the same name defined otherwise is made again in one statement (never
// half-made), a unique one only while no rows share its values (those rows are named and the key
// waits for a later run); and the script's own rows are added where they are missing. Nothing is
// dropped, no row is written over, and any other column that differs is named and left as it is.
// Each step stands alone and is safe to repeat, since MariaDB commits every DDL statement by itself.
namespace faunora {

class SqlSession;
class UpgradeLog;
struct CentralScript;

void upgradeTables(SqlSession& db, const CentralScript& script, UpgradeLog& log);

} // namespace faunora

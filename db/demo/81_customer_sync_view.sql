-- The customers the ERP connector has still to take (changed since their last synchronisation), which
-- the batch robot's customer upkeep repairs. The relation belongs to the database, not to the program:
-- this simple updatable view stands in for it in the demo and the tests (which define it from this
-- file too).
CREATE OR REPLACE VIEW faunoradb4.CLIENTES_SEM_SINCRONIA AS
SELECT * FROM faunoradb4.clientes WHERE DataModificacao >= DataSincronia;

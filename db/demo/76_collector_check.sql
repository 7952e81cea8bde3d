-- Demo of the collector check (mode "V"; count files in db/demo/files/COLETOR): box codes of two dry
-- foods, the markup on the centre's transfers, and the tax code and NCM of the products the stores
-- ask the centre for, one without a tax code and one with NCM 0, so the preview shows both marks.
USE faunoradb2;

INSERT INTO relacaoDucEan (DUC, EAN, FATOR) VALUES
  ('17892000000247', '7892000000240', 6),
  ('17892000000049', '7892000000042', 12);

INSERT INTO mkupTransferencia (lojaorigem, lojadestino, mkup) VALUES
  ('CD', 'LJ01 CENTRO', 1.15), ('CD', 'LJ02 JARDIM', 1.15), ('CD', 'LJ04 SHOPPING', 1.15);

UPDATE produtos SET TRIBUT = '18', CL_FISCAL = '23091000', CODIGONCM = '23091000'
WHERE codigo BETWEEN 2001 AND 2040 AND TRIBUT IS NULL;
UPDATE produtos SET TRIBUT = '' WHERE codigo = 2003;
UPDATE produtos SET CL_FISCAL = '0' WHERE codigo = 2005;

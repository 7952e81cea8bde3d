-- Demo supplier invoices (db/demo/files/nfe, copied into the program folder's "nfe"): the supplier
-- DISTRIBUIDORA PET BRASIL (CNPJ 12345678000190) bills store A (LJ01 CENTRO) for three dry foods
-- sold in boxes of 6. Their tax code and NCM as the catalogue keeps them, and store A's open order of
-- three days ago: invoice 7001 matches it (approved, the order lines delivered); invoice 7002 is
-- dearer, carries IPI, bills more than was ordered and an item the catalogue lacks (for review).
USE faunoradb2;

UPDATE produtos SET TRIBUT = '18', CL_FISCAL = '23091000', CODIGONCM = '23091000' WHERE codigo IN (2020, 2024, 2028);

INSERT INTO TelaPedido (idTelaPedido, CodBarra, Descricao, Modelo, Pedido, CodFornecedor, CodLive, Loja, LocalPedido,
                        status, dataPedido, ChaveURL)
SELECT DATE_FORMAT(NOW() - INTERVAL 3 DAY, '%Y/%m/%d %H:%i:%s'), p.cod_alt, p.descr, 'PREMIERPET', k.quantidade,
       p.codigo_fornecedor, p.codigo, 'LJ01 CENTRO', 'FORNECEDOR', 'ENVIADO', NOW() - INTERVAL 3 DAY,
       '70017002700370047005'
FROM produtos p JOIN (SELECT 2020 AS codigo, 24 AS quantidade UNION ALL SELECT 2024, 24 UNION ALL SELECT 2028, 12) k
  ON k.codigo = p.codigo;

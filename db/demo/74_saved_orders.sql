-- Demo saved purchase orders (TelaPedido), dated from the day the demo loads: store A's order of
-- PREMIERPET sent to the supplier and its draft of BANHOBOM; MORDIDA (approval required) waiting in
-- stores A and B; and store F, before its opening, waiting with its own BANHOBOM order, which the
-- distribution centre does not list. The three dry foods of the demo supplier invoices are on no
-- order here: store A ordered them on an order of their own (75_supplier_invoices.sql), which the
-- invoices must find, the invoice check taking a product's oldest open line.
USE faunoradb2;

INSERT INTO TelaPedido (idTelaPedido, CodBarra, Descricao, Modelo, EstCD, Estoq, Giro1Mes, Pedido, `SugestãoOriginal`, CodFornecedor, CodLive,
                        Departamento, Grupo, Loja, TempoProjetado, Preco, Mkup, Prcompra, Base, Desconto, ChaveURL,
                        LocalPedido, status, dataPedido)
SELECT DATE_FORMAT(o.dia, CONCAT('%Y/%m/%d ', o.hora)), p.cod_alt, p.descr, p.config3, 40 + p.codigo % 30,
       p.codigo % 9, 2 + p.codigo % 7, o.fator * (1 + p.codigo % 6), o.fator * (1 + p.codigo % 6), p.codigo_fornecedor, p.codigo, p.config1,
       p.config2, o.loja, o.dias, p.preco, ROUND((p.preco / p.PRCOMPRA - 1) * 100), p.PRCOMPRA, p.prcompra_base,
       p.prcompra_DESCONTO, o.chave, IF(p.codigo % 5 = 0, 'CD', 'FORNECEDOR'), o.status, o.dia
FROM produtos p
JOIN (SELECT 'PREMIERPET' AS modelo, 'LJ01 CENTRO' AS loja, 'ENVIADO' AS status, CURDATE() - INTERVAL 6 DAY AS dia,
             '09:12:40' AS hora, 45 AS dias, 2 AS fator, '2024061709124012345678901234567890123456789012345678901234567890123456789012345678901' AS chave
      UNION ALL SELECT 'BANHOBOM', 'LJ01 CENTRO', 'RASCUNHO', CURDATE() - INTERVAL 1 DAY, '16:40:05', 20, 1,
             '2024062216400598765432109876543210987654321098765432109876543210987654321098765432109'
      UNION ALL SELECT 'MORDIDA', 'LJ01 CENTRO', 'APROVAR', CURDATE() - INTERVAL 2 DAY, '11:03:22', 30, 1,
             '2024062111032211111111112222222222333333333344444444445555555555666666666677777777778'
      UNION ALL SELECT 'MORDIDA', 'LJ02 JARDIM', 'APROVAR', CURDATE() - INTERVAL 1 DAY, '10:27:51', 30, 2,
             '2024062210275199999999998888888888777777777766666666665555555555444444444433333333332'
      UNION ALL SELECT 'BANHOBOM', 'LJ06 PARQUE', 'APROVAR', CURDATE(), '08:45:00', 60, 3,
             '2024062308450012121212123434343434565656565678787878789090909090121212121234343434345') o
  ON o.modelo = p.config3
WHERE p.codigo BETWEEN 2001 AND 2120 AND p.codigo NOT IN (2020, 2024, 2028)
  AND p.unidade <> 'IN' AND p.inativo = 0 AND p.cadastroLiberado = 1;

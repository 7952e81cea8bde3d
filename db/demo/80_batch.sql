-- Demo batch robot: the task scheduler's slots (mode "C"; "EXE" runs a slot at once), the shop's
-- notification mails that every batch run treats (their store phones are the demo settings of
-- scripts/lib/demo.sh), the marketplace view of stores A and B for sub-task 6, and a till receipt
-- that reached the central tables twice, for the daily upkeep of sub-task 1.
USE faunoradb2;

INSERT INTO agendadorTarefa (idAgendadorTarefa, URL, Horarios) VALUES
  (0,  '3', '09:30:00'),
  (1,  '5', '0:00'),
  (2,  '6', '07:00:00'),
  (3,  '7', '0:00'),
  (4,  'CONECTOR_ERP PRODUTOS', '0:00'),
  (5,  'CONECTOR_ERP PRECOS', '0:00'),
  (6,  '1', '03:00:00'),
  (7,  '0', '06:00:00;12:00:00;18:00:00'),
  (8,  '8', '08:00:00'),
  (9,  '9', '08:10:00'),
  (10, '4', '02:00:00'),
  (11, '2', NULL);

-- The view lies outside the program: each product offered on the marketplace, with the store's stock.
CREATE OR REPLACE VIEW viewRappi AS
SELECT CONCAT('9000', l.numLoja) AS store_id, p.codigo AS id, p.cod_alt AS gtin, p.descr AS name,
       p.descr AS `Descrição`, p.config3 AS trademark, p.config2 AS tipo, p.peso AS volume, p.unidade AS Unidade,
       p.peso_liquido AS `Peso médio`, IFNULL(p.PRECO_APP, p.preco) AS price, p.config1 AS `Tipo de produto*`,
       p.RappiCorredor AS category_first_level, p.RappiSubCorredor AS category_second_level, p.urlFoto AS Imagem,
       IFNULL(e.estoque, 0) AS stock, IF(IFNULL(e.estoque, 0) > 0, 1, 0) AS is_available
FROM produtos p
JOIN nomeLoja l ON l.letraLoja IN ('A', 'B')
LEFT JOIN estoqueLojas e ON e.codigo = p.codigo AND e.nomeLoja = l.numeroLive
WHERE p.Rappi = 1 AND p.inativo = 0;

USE faunoradb4;

INSERT INTO eCommerceOpa (assunto, CORPOEMAIL) VALUES
  ('Pedido 10512 - Pagamento Confirmado',
   'Ola, Ana!\r\nSeu pagamento foi confirmado.\r\nRetirada na loja: fone 3201-0003\r\nTotal Geral: R$ 214,80\r\n'
   'Frete / Serviço: R$ 15,00\r\n|Cupom de Desconto: R$ 10,00|\r\nTotal: R$ 219,80\r\n'),
  ('Pedido 10513 - Pagamento Confirmado',
   'Entrega pelo aplicativo 99201-0000\r\nTotal Geral: R$ 1.234,56\r\nFrete / Serviço: R$ 0,00\r\nTotal: R$ 1.234,56\r\n'),
  ('Pedido 10514 - Pagamento Confirmado', 'Loja 3201-0007\r\nTotal Geral: R$ 89,90\r\nTotal: R$ 89,90\r\n'),
  ('Seu pedido 10512 está em transporte', 'Acompanhe a entrega.'),
  ('Pedido 10514 - CANCELADO', 'O pedido foi cancelado a pedido do cliente.'),
  ('Pedido 10515 - Boleto gerado', 'Aguardando pagamento.');

-- A receipt of store A from two days ago that its till's connector sent twice: the copy (900001) has
-- the same moment, firm and receipt key, its lines and its payment, until the daily upkeep (batch
-- sub-task 1) removes it.
INSERT INTO cupomFiscal (idcupomFiscal, NumeroLoja, DataHora, situacao, CodigoLoja, ChaveNFCe, DescricaoTipoDocumento)
SELECT 900001, NumeroLoja, DataHora, situacao, CodigoLoja, ChaveNFCe, DescricaoTipoDocumento
FROM cupomFiscal WHERE idcupomFiscal = 200044;
INSERT INTO cupomFiscalItens (idcupomFiscal, CodigoProduto, numeroItem, IdentificacaoVendedor, Quantidade,
                              ValorUnitario, ValorTotalLiquido)
SELECT 900001, CodigoProduto, numeroItem, IdentificacaoVendedor, Quantidade, ValorUnitario, ValorTotalLiquido
FROM cupomFiscalItens WHERE idcupomFiscal = 200044;
INSERT INTO cupomFiscalFormaPagamento (idcupomFiscal, DescricaoFormaPagamento, ValorPagamento)
SELECT 900001, DescricaoFormaPagamento, ValorPagamento FROM cupomFiscalFormaPagamento WHERE idcupomFiscal = 200044;

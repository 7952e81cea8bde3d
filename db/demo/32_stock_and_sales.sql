-- Demo stock, till receipts and online-shop categories: the first products have stock in every
-- store and seven months of sales, so the quick stock and turnover views (F3, F4) show figures.
USE faunoradb2;

INSERT INTO categorias (CODIGO, codigoPai, Descr, ativo) VALUES
  (50000, NULL, 'Cachorros', 1), (50010, 50000, 'Racao Seca', 1), (50020, 50000, 'Petiscos', 1),
  (60000, NULL, 'Gatos', 1), (60010, 60000, 'Areia e Higiene', 1), (70000, NULL, 'Passaros', 0);

INSERT INTO produtosCategorias (CODIGO_PRODUTO, CODIGO_CATEGORIA) VALUES
  (1001, 50000), (1001, 50010), (1002, 50010), (1004, 60010), (1007, 50020);

INSERT INTO estoqueLojas (codigo, nomeLoja, estoque)
SELECT p.codigo, n.numeroLive, (p.codigo + n.numLoja * 7) % 25 - 2
FROM produtos p JOIN nomeLoja n ON n.numeroLive <> ''
WHERE p.codigo BETWEEN 1001 AND 1015;

USE faunoradb4;

-- About 2,400 receipts over the last 210 days in the stores of the service list, two lines each.
INSERT INTO cupomFiscal (idcupomFiscal, NumeroLoja, DataHora, situacao)
SELECT n.seq, r.IdLive, NOW() - INTERVAL (n.seq % 210) DAY - INTERVAL (n.seq % 480) MINUTE, IF(n.seq % 40 = 0, 'C', 'A')
FROM seq_1_to_2400 n JOIN (SELECT IdLive, ROW_NUMBER() OVER (ORDER BY IdLive) - 1 AS k, COUNT(*) OVER () AS total
             FROM relacaoLojaServico WHERE IdLive > 0) r ON r.k = n.seq % r.total;

INSERT INTO cupomFiscalItens (idcupomFiscal, CodigoProduto, Quantidade)
SELECT idcupomFiscal, 1001 + idcupomFiscal % 15, 1 + idcupomFiscal % 3 FROM cupomFiscal
UNION ALL
SELECT idcupomFiscal, 1001 + (idcupomFiscal * 7) % 15, 1 FROM cupomFiscal;

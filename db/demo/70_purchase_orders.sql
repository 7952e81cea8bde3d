-- Demo purchase orders: supplier models with and without rules, product groups and the centre's
-- own lists, centre-only products, stock in every store and the centre, twelve months of sales
-- (the current month so far included) and pending store requests, so that a new order of any demo
-- model opens with all its figures.
USE faunoradb2;

INSERT INTO pedidosModelosDiretos (modelo, ativo, email, TempoEstoqueSugerido, ForcaPeloCD, valorMinimo, obrigaCaixa,
                                   obrigaAprovacao, lojasDiretas, Grupo, EnviaRelatorio) VALUES
  ('PREMIERPET',           1, 'pedidos@premierpet.example',  45, 0, 1500.00, 1, 0, ',3,',  0, 1),
  ('MORDIDA',              1, 'vendas@mordida.example',      30, 1,  350.00, 0, 1, NULL,   0, 0),
  ('BANHOBOM',             1, 'comercial@banhobom.example',  20, 0,    0.00, 0, 0, ',5,',  0, 1),
  ('LIMPACAT',             1, 'sac@limpacat.example',      NULL, NULL,  NULL, NULL, NULL, NULL, 0, 0),
  ('PROTEGE',              2, 'pedidos@protege.example',     60, 0,  200.00, 0, 0, NULL,   0, 0),
  ('RACAO',                1, NULL,                          30, 0,    0.00, 0, 0, NULL,   1, 0),
  ('HIGIENE',              1, NULL,                          30, 0,    0.00, 0, 0, NULL,   1, 0),
  ('**CD FAUNORA**',       1, NULL,                          30, 0,    0.00, 0, 0, NULL,   0, 0),
  ('**TemCD NaoTemLoja**', 1, NULL,                          30, 0,    0.00, 0, 0, NULL,   0, 0);

-- Products the stores order from the distribution centre only, listed or by their unit "OB".
INSERT INTO pedidosItensCD (idProduto) VALUES (2001), (2004), (2005);
UPDATE produtos SET unidade = 'OB' WHERE codigo = 2008;

INSERT INTO produtosSubstitutos (codSai, codFica) VALUES (2012, 2004), (2016, 2020);

-- Stock of the catalogue's models in every store; the centre holds more.
INSERT INTO estoqueLojas (codigo, nomeLoja, estoque)
SELECT p.codigo, n.numeroLive,
       IF(n.nomeLive = 'CD', (p.codigo * 11) % 120 - 10, (p.codigo * 7 + n.numLoja * 3) % 30 - 4)
FROM produtos p JOIN nomeLoja n ON n.numeroLive <> ''
WHERE p.codigo BETWEEN 2001 AND 2300;

-- Twelve months of sales per store, the centre's own and the partner's.
INSERT INTO giroLoja (idProduto, mes, loja, quantidade)
SELECT p.codigo, DATE_FORMAT(CURDATE() - INTERVAL m.seq MONTH, '%Y-%m-01'), l.loja,
       CAST((p.codigo + l.k * 5 + m.seq * 3) % 14 AS SIGNED) - 1
FROM produtos p
JOIN seq_0_to_11 m
JOIN (SELECT nomeLive AS loja, numLoja AS k FROM nomeLoja WHERE numLoja <> 99
      UNION ALL SELECT 'VERDALIA', 7) l
WHERE p.codigo BETWEEN 1001 AND 1015 OR p.codigo BETWEEN 2001 AND 2300;

-- Pending requests of the stores, which the centre's free stock leaves out.
INSERT INTO pedidos (quantidade, produto, peso, codigo, codigobarra, departamento, grupo, modelo, status, usuario, loja, codigoloja)
SELECT 2 + p.codigo % 5, p.descr, '0', p.codigo, p.cod_alt, p.config1, p.config2, p.config3, '1-PENDENTE', 'DEMO', n.nomeLive, n.numLoja
FROM produtos p JOIN nomeLoja n ON n.numLoja IN (2, 4)
WHERE p.codigo BETWEEN 2001 AND 2040;

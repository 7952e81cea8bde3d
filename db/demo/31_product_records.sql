-- Demo catalogue records: platform categories, loyalty classifiers, costs and supplier data of the
-- first products, and three hundred more products of a few supplier models, some of them newly
-- registered with a published photo and awaiting release by the head office.
USE faunoradb2;

INSERT INTO categoriasOpa (idcategoriasOpa, descricao) VALUES
  (1, 'RACOES'), (2, 'PETISCOS'), (3, 'HIGIENE'), (4, 'BRINQUEDOS'), (5, 'SAUDE'), (6, 'ACESSORIOS');

INSERT INTO classificadoresFidelidade (classificador) VALUES
  ('FID-01'), ('FID-02'), ('FID-03'), ('FID-05'), ('FID-08'), ('FID-10');

UPDATE produtos SET cadastroLiberado = 1, prcompra_base = ROUND(preco * 0.6, 2), prcompra_DESCONTO = 5,
  prcompra_IPI = 0, prcompra_MVA = 0, prcompra_FRETE = 0.5, PRCOMPRA = ROUND(preco * 0.6 * 0.95 + 0.5, 4),
  PRECO_ECOMMERCE = preco, PRECO_APP = preco, integraEcommerce = TRUE, Rappi = 1,
  categoriaOpa = CASE config2 WHEN 'RACAO' THEN 1 WHEN 'PETISCOS' THEN 2 WHEN 'HIGIENE' THEN 3
                              WHEN 'SAUDE' THEN 5 ELSE 6 END,
  cnpj_fornecedor = '12345678000190', nome_fornecedor = 'DISTRIBUIDORA PET BRASIL LTDA', unidade_fornecedor = 'CX',
  fator_conversao = '12', QTDMULTCPR = 12, CODIGONCM = '23091000', CL_FISCAL = '23091000', TRIBUT = '*T18',
  DataSincronia = NOW();
UPDATE produtos p JOIN categoriasOpa c ON c.idcategoriasOpa = p.categoriaOpa
  SET p.RappiCorredor = CONCAT(LPAD(c.idcategoriasOpa, 3, '0'), '-', c.descricao), p.RappiSubCorredor = p.config1;

-- Products 2001 to 2300: four lines of words, four models; the last ten of PREMIERPET wait for release.
INSERT INTO produtos (codigo, cod_alt, descr, preco, prcompra_base, prcompra_DESCONTO, prcompra_IPI, prcompra_MVA,
                      prcompra_FRETE, PRCOMPRA, config1, config2, config3, CONFIG4, peso, inativo, unidade,
                      dataCadastro, cadastroLiberado, urlFoto, categoriaOpa, RappiCorredor, integraEcommerce, Rappi,
                      cnpj_fornecedor, nome_fornecedor, codigo_fornecedor, unidade_fornecedor, fator_conversao,
                      QTDMULTCPR, DataSincronia)
WITH RECURSIVE n (i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 300),
  -- Each barcode: twelve digits of the series and its EAN-13 check digit (weights 1 and 3).
  c (i, b) AS (SELECT i, CONCAT('78920', LPAD(i, 7, '0')) FROM n),
  e (i, ean) AS (SELECT i, CONCAT(b, MOD(10 - MOD(SUBSTR(b, 1, 1) + 3 * SUBSTR(b, 2, 1) + SUBSTR(b, 3, 1)
    + 3 * SUBSTR(b, 4, 1) + SUBSTR(b, 5, 1) + 3 * SUBSTR(b, 6, 1) + SUBSTR(b, 7, 1) + 3 * SUBSTR(b, 8, 1)
    + SUBSTR(b, 9, 1) + 3 * SUBSTR(b, 10, 1) + SUBSTR(b, 11, 1) + 3 * SUBSTR(b, 12, 1), 10), 10)) FROM c)
SELECT 2000 + i,
       ean,
       CONCAT(ELT(1 + i % 4, 'Racao', 'Petisco', 'Shampoo', 'Brinquedo'), ' ',
              ELT(1 + (i DIV 4) % 5, 'Caes', 'Gatos', 'Filhotes', 'Adultos', 'Senior'), ' ',
              ELT(1 + (i DIV 20) % 3, 'Premium', 'Natural', 'Classic'), ' ', 1 + i % 15, ' Kg'),
       ROUND(9.9 + (i * 7) % 180, 2), ROUND((9.9 + (i * 7) % 180) * 0.55, 2), 5, 0, 0, 0.4,
       ROUND((9.9 + (i * 7) % 180) * 0.55 * 0.95 + 0.4, 4),
       IF((i DIV 4) % 5 = 1, 'GATOS', 'CAES'), ELT(1 + i % 4, 'RACAO', 'PETISCOS', 'HIGIENE', 'BRINQUEDOS'),
       ELT(1 + i % 4, 'PREMIERPET', 'MORDIDA', 'BANHOBOM', 'DIVERTPET'),
       ELT(1 + i % 6, 'FID-01', 'FID-02', 'FID-03', 'FID-05', 'FID-08', ''),
       1 + i % 15, IF(i % 97 = 0, 1, 0), IF(i % 41 = 0, 'IN', 'UN'),
       CURDATE() - INTERVAL (i % 400) DAY,
       IF(i > 260 AND i % 4 = 0, 0, 1),
       IF(i > 260 AND i % 4 = 0, CONCAT('https://fotos.faunora.com.br/500x500/', ean, '.png'), NULL),
       1 + i % 4, CONCAT('00', 1 + i % 4, '-', ELT(1 + i % 4, 'RACOES', 'PETISCOS', 'HIGIENE', 'BRINQUEDOS')),
       TRUE, i % 2,
       '12345678000190', 'DISTRIBUIDORA PET BRASIL LTDA', CONCAT('F-', i), 'CX', '6', 6, NOW()
FROM e;

-- Demo catalogue: products with barcodes and prices, loyalty classes and rules, and promotions around
-- today for store A (01) and others, so that the counter opens with its lists filled.
USE faunoradb2;

INSERT INTO produtos (codigo, cod_alt, descr, preco, config1, config2, config3, CONFIG4, peso, inativo, unidade, dataCadastro) VALUES
  (1001, '7891000100103', 'RACAO PREMIUM CAES ADULTOS 15KG',     189.90, 'CAES',    'RACAO',      'PREMIERPET',  'FID-05', 15,    0, 'UN', '2025-03-10'),
  (1002, '7891000100202', 'RACAO PREMIUM CAES FILHOTES 3KG',      69.90, 'CAES',    'RACAO',      'PREMIERPET',  'FID-03', 3,     0, 'UN', '2025-03-10'),
  (1003, '7891000100301', 'RACAO GATOS CASTRADOS SALMAO 1KG',     42.50, 'GATOS',   'RACAO',      'GATOFELIZ',   'FID-10', 1,     0, 'UN', '2025-04-02'),
  (1004, '7891000100400', 'AREIA SANITARIA GATOS 4KG',            24.90, 'GATOS',   'HIGIENE',    'LIMPACAT',    '',       4,     0, 'UN', '2025-01-15'),
  (1005, '7891000100509', 'SHAMPOO NEUTRO PETS 500ML',            29.90, 'CAES',    'HIGIENE',    'BANHOBOM',    'FID-02', 0.5,   0, 'UN', '2025-02-20'),
  (1006, '7891000100608', 'COLEIRA ANTIPULGAS CAES MEDIOS',       89.00, 'CAES',    'SAUDE',      'PROTEGE',     'FID-05', 0.05,  0, 'UN', '2025-05-01'),
  (1007, '7891000100707', 'PETISCO BIFINHO CARNE 60G',             8.90, 'CAES',    'PETISCOS',   'MORDIDA',     '',       0.06,  0, 'UN', '2025-05-12'),
  (1008, '7891000100806', 'BRINQUEDO BOLINHA COM GUIZO',          12.50, 'GATOS',   'BRINQUEDOS', 'DIVERTE',     '',       0.02,  0, 'UN', '2025-06-01'),
  (1009, '7891000100905', 'ARRANHADOR GATOS TORRE 60CM',         159.00, 'GATOS',   'ACESSORIOS', 'DIVERTE',     'FID-04', 3.2,   0, 'UN', '2025-06-01'),
  (1010, '7891000101001', 'COMEDOURO INOX 500ML',                 19.90, 'CAES',    'ACESSORIOS', 'INOXPET',     '',       0.2,   0, 'UN', '2025-07-07'),
  (1011, '7891000101100', 'TAPETE HIGIENICO 30 UNIDADES',         59.90, 'CAES',    'HIGIENE',    'LIMPACAT',    'FID-06', 1.1,   0, 'UN', '2025-07-20'),
  (1012, '7891000101209', 'VERMIFUGO CAES ATE 10KG',              34.90, 'CAES',    'SAUDE',      'PROTEGE',     '',       0.01,  0, 'UN', '2025-08-03'),
  (1013, '7891000101308', 'ALPISTE PASSAROS 500G',                 9.90, 'AVES',    'RACAO',      'CANTO',       '',       0.5,   0, 'UN', '2025-08-10'),
  (1014, '7891000101407', 'RACAO PEIXES ORNAMENTAIS 50G',         14.90, 'PEIXES',  'RACAO',      'AQUAVIDA',    '',       0.05,  0, 'UN', '2025-08-10'),
  (1015, '7891000101506', 'CAMA PET REDONDA M',                  129.90, 'CAES',    'ACESSORIOS', 'SONOBOM',     'FID-05', 1.5,   0, 'UN', '2025-09-01'),
  (1016, '7891000101605', 'RACAO PREMIUM CAES ADULTOS 3KG',       49.90, 'CAES',    'RACAO',      'PREMIERPET',  'FID-05', 3,     1, 'UN', '2024-01-10'),
  (1017, '7891000101704', 'GUIA RETRATIL 5M',                     79.90, 'CAES',    'ACESSORIOS', 'PASSEIO',     '',       0.3,   0, 'IN', '2024-02-10');

-- Loyalty rules: a stronger discount forced for one model in every store, and the layout of another.
INSERT INTO tabelaFidelidade (classificador, numLoja, fatorDesconto, Layout, FORCA_FATOR) VALUES
  ('GATOFELIZ', 99, 0.88, 'DESTAQUE', 1),
  ('PROTEGE',    1, 0.90, 'DESTAQUE', 0);

-- Promotions of every type: in force, starting and ending today for store A (01), some ended (the
-- register's first list), one future, one hidden, one of a store opening; posters made for some.
INSERT INTO promocoes (CodigoProduto, DescricaoProduto, Tipo, ARG1, ARG2, ARG3, DataInicio, DataFinal, Exibe, imagem, loja, Cartaz) VALUES
  (1001, 'RACAO PREMIUM CAES ADULTOS 15KG', 'DE_POR',     '189,90', '169,90', NULL,      CURDATE() - INTERVAL 5 DAY,  CURDATE() + INTERVAL 10 DAY, 1, 0, '01,02,03,', 1),
  (1004, 'AREIA SANITARIA GATOS 4KG',       'PAGLEV',     '3',      '4',      NULL,      CURDATE(),                   CURDATE() + INTERVAL 7 DAY,  1, 0, '01,05,',    1),
  (1007, 'PETISCO BIFINHO CARNE 60G',       'OUTRA_D',    '50',     '2',      'SEGUNDA', CURDATE() - INTERVAL 3 DAY,  CURDATE(),                   1, 0, '01,02,03,04,05,06,', 0),
  (1008, 'BRINQUEDO BOLINHA COM GUIZO',     'BRINDE',     'UM PETISCO', NULL, NULL,      CURDATE() - INTERVAL 1 DAY,  CURDATE() + INTERVAL 1 DAY,  1, 0, '01,',       0),
  (1011, 'TAPETE HIGIENICO 30 UNIDADES',    'PARTIR_D',   '2',      '10',     NULL,      CURDATE(),                   CURDATE(),                   1, 0, '01,03,',    1),
  (1013, 'ALPISTE PASSAROS 500G',           'PARTIR_P',   '3',      '8,90',   NULL,      CURDATE() - INTERVAL 2 DAY,  CURDATE() + INTERVAL 20 DAY, 1, 0, '02,03,',    0),
  (1012, 'VERMIFUGO CAES ATE 10KG',         'OUTRA_P',    '19,90',  '2',      'SEGUNDA', CURDATE() - INTERVAL 1 DAY,  CURDATE() + INTERVAL 5 DAY,  0, 0, '01,',       0),
  (1005, 'SHAMPOO NEUTRO PETS 500ML',       'F_PAGLEV',   '2',      '3',      NULL,      CURDATE() - INTERVAL 4 DAY,  CURDATE() + INTERVAL 4 DAY,  1, 0, '00,01,02,03,04,05,06,07,08,09,10,11,12,13,14,15,16,17,18,19,20,21,22,23,24,25,26,27,28,29,30', 0),
  (1016, 'RACAO PREMIUM CAES ADULTOS 3KG',  'F_PARTIR_P', '2',      '44,90',  NULL,      CURDATE() - INTERVAL 2 DAY,  CURDATE() + INTERVAL 12 DAY, 1, 0, '01,02,',    0),
  (1017, 'GUIA RETRATIL 5M',                'F_OUTRA_D',  '30',     '2',      'SEGUNDA', CURDATE(),                   CURDATE() + INTERVAL 15 DAY, 1, 1, '01,',       0),
  (1002, 'RACAO PREMIUM CAES FILHOTES 3KG', 'FIDELIDADE', '69,90', '64,90',   NULL,      CURDATE() - INTERVAL 10 DAY, CURDATE() + INTERVAL 20 DAY, 1, 0, '00,01,02,03,04,05,06,07,08,09,10,11,12,13,14,15,16,17,18,19,20,21,22,23,24,25,26,27,28,29,30', 0),
  (1006, 'COLEIRA ANTIPULGAS CAES MEDIOS',  'DE_POR',     '89,00',  '74,90',  NULL,      CURDATE() - INTERVAL 40 DAY, CURDATE() - INTERVAL 10 DAY, 1, 0, '01,02,03,04,05,', 1),
  (1014, 'RACAO PEIXES ORNAMENTAIS 50G',    'PAGLEV',     '2',      '3',      NULL,      CURDATE() - INTERVAL 20 DAY, CURDATE() - INTERVAL 1 DAY,  1, 0, '01,',       0),
  (1010, 'COMEDOURO INOX 500ML',            'DE_POR',     '19,90',  '15,90',  NULL,      CURDATE() + INTERVAL 3 DAY,  CURDATE() + INTERVAL 30 DAY, 1, 0, '01,02,',    0),
  (1009, 'ARRANHADOR GATOS TORRE 60CM',     'DE_POR',     '159,00', '139,00', NULL,      CURDATE() - INTERVAL 5 DAY,  CURDATE() - INTERVAL 2 DAY,  1, 0, 'INAUGURA 06,', 0);

USE faunoradb4;

-- Coupons to try at the counter (outside any campaign's stock: already handed out).
INSERT IGNORE INTO cupons (cupom, idcampanha, enviado, cpf, utilizado, Validade, VALOR, TIPO, TEXTO) VALUES
  ('DEMO10OK',   0, 1, '12345678909', 0, CURDATE() + INTERVAL 10 DAY, 10.00, 'SERVICO', 'R$ 10 em banho e tosa'),
  ('DEMO15USADO', 0, 1, '12345678909', 1, CURDATE() + INTERVAL 10 DAY, 15.00, 'PRODUTO', 'R$ 15 em produtos'),
  ('DEMO20VENC', 0, 1, '12345678909', 0, CURDATE() - INTERVAL 2 DAY,  20.00, 'SERVICO', 'R$ 20 em banho');

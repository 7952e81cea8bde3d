-- Demo of the customer kiosk: more promotions of the day for store A (01), of the types the price
-- display and the carousel lay out, so the carousel has a second page; photos for some of them
-- (scripts/run puts the demo photos into the program folder's FOTOS_PRODUTOS).
USE faunoradb2;

INSERT INTO promocoes (CodigoProduto, DescricaoProduto, Tipo, ARG1, ARG2, ARG3, DataInicio, DataFinal, Exibe, imagem, loja, Cartaz) VALUES
  (1003, 'RACAO GATOS CASTRADOS SALMAO 1KG', 'FIDELIDADE', '42,50', '37,90',   NULL, CURDATE() - INTERVAL 2 DAY, CURDATE() + INTERVAL 12 DAY, 1, 1, '01,',    0),
  (1010, 'COMEDOURO INOX 500ML',             'PARTIR_P',   '2',     '16,90', NULL, CURDATE(),                  CURDATE() + INTERVAL 6 DAY,  1, 0, '01,04,', 0),
  (1014, 'RACAO PEIXES ORNAMENTAIS 50G',     'OUTRA_P',    '9,90',  NULL,   '2ª', CURDATE() - INTERVAL 1 DAY, CURDATE() + INTERVAL 3 DAY,  1, 0, '01,',    0),
  (1015, 'CAMA PET REDONDA M',               'DE_POR',     '129,90', '99,90', NULL, CURDATE() - INTERVAL 7 DAY, CURDATE() + INTERVAL 7 DAY, 1, 0, '01,02,', 0);

-- The products with a demo photo for the carousel.
UPDATE promocoes SET imagem = 1 WHERE loja LIKE '%01,%' AND CodigoProduto IN (1001, 1004, 1005, 1007);

-- The kiosk's greetings: store A's loyalty campaign with its coupon codes (the welcome text message
-- of a sign-up carries one), and the chain's opt-in campaign for mobile numbers left at the kiosk.
USE faunoradb4;

INSERT INTO campanha (idcampanha, TipoCampanha, mensagem, MsgExibe, datainicio, datafinal, loja, ativo) VALUES
  (601, 'FIDELIDADE', 'Bem-vindo ao Fidelidade Faunora! Seu cupom de 10% na primeira compra: XXX.XXX.XXX-X|Faunora - #fidelidadeQueAjuda', '',
   CURDATE() - INTERVAL 10 DAY, CURDATE() + INTERVAL 60 DAY, ',1,', 1),
  (602, 'CELULAR', 'Faunora: celular cadastrado! Use o cupom XXX.XXX.XXX-X e ganhe 5% na proxima compra.', '',
   CURDATE() - INTERVAL 10 DAY, CURDATE() + INTERVAL 60 DAY, '999', 1);
INSERT INTO cupons (cupom, idcampanha, enviado, Validade, VALOR, TIPO, TEXTO) VALUES
  ('FID-0001', 601, 0, CURDATE() + INTERVAL 60 DAY, 0, 'PRODUTO', '10% na primeira compra'),
  ('FID-0002', 601, 0, CURDATE() + INTERVAL 60 DAY, 0, 'PRODUTO', '10% na primeira compra'),
  ('FID-0003', 601, 0, CURDATE() + INTERVAL 60 DAY, 0, 'PRODUTO', '10% na primeira compra'),
  ('CEL-0001', 602, 0, CURDATE() + INTERVAL 60 DAY, 0, 'PRODUTO', '5% na proxima compra'),
  ('CEL-0002', 602, 0, CURDATE() + INTERVAL 60 DAY, 0, 'PRODUTO', '5% na proxima compra');

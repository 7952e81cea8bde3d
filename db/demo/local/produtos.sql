-- Demo local catalogue: the clinic's items (names beginning "VT", by their ERP codes, as the ERP's demo
-- product table lists them) with retail and wholesale prices, and a few store products the clinic does
-- not list.
INSERT INTO PRCADAST (PR_COD, PR_NOME, PR_PRECO, PR_PREC2) VALUES
  ('3101', 'VT VAC V10 CANINA', 89.90, 75.00),
  ('3102', 'VT VAC ANTIRRABICA', 65.00, 55.00),
  ('3103', 'VT VAC GRIPE CANINA', 95.00, 80.00),
  ('3104', 'VT VAC V4 FELINA', 110.00, 92.00),
  ('3201', 'VT VERMIFUGO 10KG', 24.50, 19.90),
  ('3202', 'VT VERMIFUGO 30KG', 39.90, 32.00),
  ('3203', 'VT ANTIPULGAS PIPETA', 54.90, 45.00),
  ('3301', 'VT CONSULTA', 120.00, 120.00),
  ('3302', 'VT RETORNO CONSULTA', 0.00, 0.00),
  ('3303', 'VT CURATIVO', 35.00, 30.00),
  ('3401', 'VT BANHO TERAPEUTICO', 70.00, 60.00),
  ('3402', 'VT EXAME HEMOGRAMA', 85.00, 70.00),
  ('7891000100103', 'RACAO PREMIUM ADULTO 15KG', 189.90, 170.00),
  ('7891000100202', 'AREIA HIGIENICA 4KG', 22.90, 19.90);

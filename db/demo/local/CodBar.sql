-- Demo internal codes: the chain's own series, the next one proposed is 789362480013.
INSERT INTO CODIGOS (Codigo, Digito, CodigoInterno) VALUES
  (789362480005, 6, '1004'),
  (789362480012, 4, '1013');

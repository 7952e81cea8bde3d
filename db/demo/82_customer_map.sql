-- The customer map (mode "M"): the demo customers' addresses, which the demo geocoding service knows
-- (db/demo/shop/geocodificacao.txt) but for one in Valinhos, found neither by street nor by postal code;
-- and two customers looked up before, so that the map file has a few cities from the start.
UPDATE faunoradb4.clientes SET endereco = 'Rua Augusta', numero_end = '1500', bairro = 'Consolação',
  cidade = 'SAO PAULO', uf = 'SP', cep = '01305100' WHERE idcliente = 1;
UPDATE faunoradb4.clientes SET endereco = 'Rua Vinte e Cinco de Março', numero_end = '300', bairro = 'Centro',
  cidade = 'São Paulo', uf = 'SP', cep = '01021200' WHERE idcliente = 2;
UPDATE faunoradb4.clientes SET endereco = 'Rua Barão de Jaguara', numero_end = '1100', bairro = 'Centro', uf = 'SP'
  WHERE idcliente = 3;
UPDATE faunoradb4.clientes SET endereco = 'Rua das Palmeiras', numero_end = '77', bairro = 'Jardim Europa', uf = 'SP'
  WHERE idcliente = 4;
UPDATE faunoradb4.clientes SET endereco = 'Avenida Santo Amaro', numero_end = '4200', bairro = 'Brooklin', uf = 'SP'
  WHERE idcliente = 5;
UPDATE faunoradb4.clientes SET endereco = 'Rua Direita', numero_end = '50', bairro = 'Sé', uf = 'SP'
  WHERE idcliente = 6;
-- Coordinates as the map stores them: the latitude in `longitude`, the longitude in `latitude`.
INSERT INTO faunoradb4.clientes (idcliente, nome, cpf, ddd_celular, celular, endereco, numero_end, bairro, cidade,
                                 uf, cep, longitude, latitude) VALUES
  (7, 'LUCIA MENDES', '55566677788', '11', '995556666', 'Rua do Retiro', '850', 'Anhangabaú', 'JUNDIAÍ', 'SP',
   '13209000', '-23.1920', '-46.8840'),
  (8, 'PEDRO NUNES', '66677788899', '19', '996667777', 'Avenida Orosimbo Maia', '360', 'Cambuí', 'CAMPINAS', 'SP',
   '13024045', '-22.8990', '-47.0560');

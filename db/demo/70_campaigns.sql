-- Demo of the text-message campaigns: customers with postal codes, cities and last purchases, named
-- on a third of the demo receipts, so the campaign screen's filter finds an audience.
USE faunoradb4;

UPDATE clientes SET cep = '13010100', cidade = 'CAMPINAS', ultimaCompra = CURDATE() - INTERVAL 3 DAY WHERE idcliente = 1;
UPDATE clientes SET cep = '13270200', cidade = 'VALINHOS', ultimaCompra = CURDATE() - INTERVAL 40 DAY WHERE idcliente = 2;

INSERT INTO clientes (idcliente, nome, cpf, ddd, telefone, ddd_celular, celular, cep, cidade, ultimaCompra) VALUES
  (3, 'ANA PAULA COSTA', '11122233344', '19', '', '19', '991112222', '13030300', 'CAMPINAS', CURDATE() - INTERVAL 10 DAY),
  (4, 'CARLOS D''ÁVILA', '22233344455', '19', '', '19', '992223333', '13270400', 'VALINHOS', CURDATE() - INTERVAL 90 DAY),
  (5, 'BEATRIZ LIMA',    '33344455566', '11', '', '11', '993334444', '01310100', 'SAO PAULO', '0000-00-00'),
  (6, 'ROBERTO ALVES',   '44455566677', '11', '', '11', '994445555', '01320200', 'SAO PAULO', CURDATE() - INTERVAL 200 DAY);

UPDATE cupomFiscal
SET CPFCliente = ELT(1 + (idcupomFiscal DIV 3) % 5, '12345678909', '98765432100', '11122233344', '22233344455', '44455566677')
WHERE idcupomFiscal % 3 = 0;

-- Demo scheduled ERP prices of the coming days, sale-price changes for the price list, a campaign
-- table of special prices (prefix 0001) and two discount types with unsent coupons.
USE faunoradb2;

INSERT INTO precosnc (PRODUTO, DATAINICIO, PRVENDA, PRCOMPRA, ATUALIZADO, ESPECIFICO, EXCLUIR) VALUES
  (1001, CURDATE() + INTERVAL 1 DAY, 184.90, 128.00, 'S', 'N', 'N'),
  (1003, CURDATE() + INTERVAL 2 DAY, 44.90, 29.10, 'S', 'N', 'N'),
  (1005, CURDATE() + INTERVAL 7 DAY, 31.90, 18.50, 'S', 'N', 'N');

INSERT INTO Precos (tabela, tipopreco, vigenciapadrao, regiao, CodigoProduto, InicioVigencia, Preco, DataSincronia, DataModificacao) VALUES
  ('TABELA DE PRECO VENDA', 1, '2000-01-01 00:00:00', 'SP', 1003, CURDATE(), 44.90, '2000-01-01 00:00:00', NOW()),
  ('TABELA DE PRECO VENDA', 1, '2000-01-01 00:00:00', 'SP', 1006, CURDATE() + INTERVAL 1 DAY, 94.90, '2000-01-01 00:00:00', NOW()),
  ('TABELA DE PRECO VENDA', 1, '2000-01-01 00:00:00', 'SP', 2004, CURDATE() + INTERVAL 2 DAY, 21.90, '2000-01-01 00:00:00', NOW());

INSERT INTO tabelaAtacado (idCampanha, codigoClassificador, fator, modelo, DESCONTO) VALUES
  ('0001', 'TODOS', 0.95, NULL, NULL),
  ('0001', 'PRE', 0.90, 'PREMIERPET', 10),
  ('0001', '1004', 0.85, NULL, NULL);

USE faunoradb4;

INSERT INTO descontoTipo (tipo, PORCENTAGEM, JUSTIFICATIVA, idcampanha) VALUES
  ('VENCIMENTO PROXIMO', '10', 'Produto com vencimento em menos de 30 dias.\\nLote conferido pelo gerente.', 9001),
  ('VENCIMENTO PROXIMO', '20', 'Produto com vencimento em menos de 15 dias.\\nLote conferido pelo gerente.', 9002),
  ('EMBALAGEM AVARIADA', '15', 'Embalagem danificada, produto intacto.', 9003);

INSERT INTO cupons (cupom, idcampanha, enviado, Validade, VALOR, TIPO, TEXTO) VALUES
  ('DESC10A01', 9001, 0, CURDATE() + INTERVAL 30 DAY, 0, 'PRODUTO', '10% vencimento'),
  ('DESC10A02', 9001, 0, CURDATE() + INTERVAL 30 DAY, 0, 'PRODUTO', '10% vencimento'),
  ('DESC20A01', 9002, 0, CURDATE() + INTERVAL 30 DAY, 0, 'PRODUTO', '20% vencimento'),
  ('DESC15A01', 9003, 0, CURDATE() + INTERVAL 30 DAY, 0, 'PRODUTO', '15% avaria');

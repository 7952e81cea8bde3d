-- Demo price rows (one product's last cost and sale price, pending for the ERP connector), scheduled
-- loyalty changes (one due today, applied by batch sub-task 0), and the central breed list of the pet
-- forms.
USE faunoradb2;

INSERT INTO Precos (tabela, tipopreco, vigenciapadrao, regiao, CodigoProduto, InicioVigencia, Preco, DataSincronia, DataModificacao) VALUES
  ('TABELA DE PRECO COMPRA', 0, '2000-01-01 00:00:00', 'SP', 1001, CURDATE(), 131.40, '2000-01-01 00:00:00', NOW()),
  ('TABELA DE PRECO VENDA',  1, '2000-01-01 00:00:00', 'SP', 1001, CURDATE() + INTERVAL 2 DAY, 189.90, '2000-01-01 00:00:00', NOW());

INSERT INTO PrecosLog (idProduto, Config4Atual, Config4Novo, PrecoAtual, PrecoNovo, DataVigencia, DataModificacao, DataSincronia) VALUES
  ('1002', 'FID-03', 'FID-05', 69.90, 66.40, CURDATE() + INTERVAL 2 DAY, NOW(), '2000-01-01 00:00:00'),
  ('1002', 'FID-05', 'FID-03', 66.40, 69.90, CURDATE() + INTERVAL 16 DAY, NOW(), '2000-01-01 00:00:00'),
  ('1003', 'FID-10', 'FID-08', 42.50, 44.90, CURDATE(), NOW(), '2000-01-01 00:00:00');

USE faunoradb4;

INSERT INTO pet_racas (raca, tipo) VALUES
  ('SRD', 'CACHORRO'), ('POODLE', 'CACHORRO'), ('SHIH TZU', 'CACHORRO'), ('LHASA APSO', 'CACHORRO'),
  ('YORKSHIRE', 'CACHORRO'), ('GOLDEN RETRIEVER', 'CACHORRO'), ('LABRADOR', 'CACHORRO'),
  ('SPITZ ALEMAO', 'CACHORRO'), ('BULDOGUE FRANCES', 'CACHORRO'),
  ('SRD', 'GATO'), ('SIAMES', 'GATO'), ('PERSA', 'GATO'), ('MAINE COON', 'GATO'),
  ('CALOPSITA', 'PASSARINHO'), ('CANARIO', 'PASSARINHO'), ('BETTA', 'PEIXE'),
  ('HAMSTER', 'ROEDOR'), ('PORQUINHO DA INDIA', 'ROEDOR'), ('JABUTI', 'REPTIL');

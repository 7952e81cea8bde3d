-- Demo shelf labels: store A (01) gets a promotion of every label kind, so a list of the demo
-- products prints one label of each; and an online-shop order for the delivery label.
USE faunoradb2;

INSERT INTO promocoes (CodigoProduto, DescricaoProduto, Tipo, ARG1, ARG2, ARG3, DataInicio, DataFinal, Exibe, imagem, loja, Cartaz) VALUES
  (1014, 'RACAO PEIXES ORNAMENTAIS 50G',    'PARTIR_P',   '3',     '12,90',  NULL,      CURDATE() - INTERVAL 1 DAY, CURDATE() + INTERVAL 9 DAY,  1, 0, '01,', 0),
  (1010, 'COMEDOURO INOX 500ML',            'FIDELIDADE', '19,90', '17,90',  NULL,      CURDATE() - INTERVAL 2 DAY, CURDATE() + INTERVAL 12 DAY, 1, 0, '01,', 0),
  (1015, 'CAMA PET REDONDA M',              'F_PARTIR_P', '2',     '119,90', NULL,      CURDATE(),                  CURDATE() + INTERVAL 15 DAY, 1, 0, '01,', 0),
  (1002, 'RACAO PREMIUM CAES FILHOTES 3KG', 'F_OUTRA_D',  '30',    '2',      'SEGUNDA', CURDATE() - INTERVAL 1 DAY, CURDATE() + INTERVAL 6 DAY,  1, 0, '01,', 0);

USE faunoradb4;

INSERT INTO eCommercePedido (codigo, Nome, endereco, numeroEndereco, bairro, cidade, estado, cep) VALUES
  ('PED1001', 'Ana Souza', 'Avenida Brasil', '100', 'Centro', 'Campinas', 'sp', '13010-000'),
  ('PED1002', 'Bruno Lima', 'Rua das Flores', '25', 'Jardim Paulista', 'Recife', 'pe', '50010-000');

-- Demo shelf labels: store A (01) gets a promotion of every label kind, so a list of the demo
-- products prints one label of each; and an online-shop order for the delivery label.
USE faunoradb2;

INSERT INTO promocoes (CodigoProduto, DescricaoProduto, Tipo, ARG1, ARG2, ARG3, DataInicio, DataFinal, Exibe, imagem, loja, Cartaz) VALUES
  (1014, 'RACAO PEIXES ORNAMENTAIS 50G',    'PARTIR_P',   '3',     '12,90',  NULL,      CURDATE() - INTERVAL 1 DAY, CURDATE() + INTERVAL 9 DAY,  1, 0, '01,', 0),
  (1010, 'COMEDOURO INOX 500ML',            'FIDELIDADE', '19,90', '17,90',  NULL,      CURDATE() - INTERVAL 2 DAY, CURDATE() + INTERVAL 12 DAY, 1, 0, '01,', 0),
  (1002, 'RACAO PREMIUM CAES FILHOTES 3KG', 'F_OUTRA_D',  '30',    '2',      'SEGUNDA', CURDATE() - INTERVAL 1 DAY, CURDATE() + INTERVAL 6 DAY,  1, 0, '01,', 0);

USE faunoradb4;

INSERT INTO eCommercePedido (codigo, Nome, endereco, numeroEndereco, bairro, cidade, estado, cep, cpf, dddTelefone,
                             telefone, subtotal, total, parcelas, dataPedido) VALUES
  ('PED1001', 'Ana Souza', 'Avenida Brasil', '100', 'Centro', 'Campinas', 'sp', '13010-000', '52998224725', '19',
   '991230001', 104.90, 104.90, '2', CURDATE() - INTERVAL 1 DAY),
  ('PED1002', 'Bruno Lima', 'Rua das Flores', '25', 'Jardim Paulista', 'Recife', 'pe', '50010-000', NULL, NULL,
   NULL, NULL, NULL, NULL, NULL);

-- PED1001's receipt at the online store (17), so its order dialog lists what was bought.
INSERT INTO cupomFiscal (NumeroLoja, DataHora, DataHoraServidor, situacao, Numero, QuantidadeItens, DescricaoTipoDocumento,
                         DescricaoTipoOperacao, ValorBruto, ValorFrete, ValorLiquido, CodigoLoja, CPFCliente, NumeroPDV) VALUES
  (17, CURDATE() - INTERVAL 1 DAY + INTERVAL 10 HOUR, CURDATE() - INTERVAL 1 DAY + INTERVAL 10 HOUR, 'A', 'PED1001', 3,
   'ECOMMERCE', 'ECOMMERCE', 104.90, 0, 104.90, '11222333000951', '52998224725', '9999');
INSERT INTO cupomFiscalItens (idcupomFiscal, CodigoProduto, DescricaoTipoOperacao, numeroItem, Quantidade,
                              ValorUnitarioBruto, ValorUnitarioLiquido, ValorTotalLiquido) VALUES
  (LAST_INSERT_ID(), 1003, 'ECOMMERCE', 1, 2, 42.50, 42.50, 85.00),
  (LAST_INSERT_ID(), 1010, 'ECOMMERCE', 2, 1, 19.90, 19.90, 19.90);

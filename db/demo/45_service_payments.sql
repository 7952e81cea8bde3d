-- Demo service payments of store A taken today and not yet closed: PAULA CAIXA's (password 3333) for
-- the service cash closing, and one of MARIA GERENTE's that shows in the store's other open list.
USE faunoradb4;

INSERT INTO recebimentoAntigo (loja, funcionario, valor, tipo, baixado, responsavel, obs, codigoFinal, Autorizacao, TIPOSERVICO, data) VALUES
  (1, '003 - PAULA CAIXA',   80.00, 'CREDITO',  0, '', '1 - REX - BANHO E TOSA',  '324000-9', '771234', 'TOSA AVULSO', CURDATE() + INTERVAL 10 HOUR + INTERVAL 24 MINUTE),
  (1, '003 - PAULA CAIXA',   45.50, 'DINHEIRO', 0, '', '1 - MEL - BANHO',         '',         ' ',      'TOSA AVULSO', CURDATE() + INTERVAL 11 HOUR + INTERVAL 5 MINUTE),
  (1, '003 - PAULA CAIXA',   10.00, 'VALE',     0, '', '1 - MEL - BANHO',         '',         ' ',      'TOSA AVULSO', CURDATE() + INTERVAL 11 HOUR + INTERVAL 5 MINUTE),
  (1, '003 - PAULA CAIXA',  120.00, 'DEBITO',   0, '', '1021, 1022, ',            '554400-8', '889012', 'VET',         CURDATE() + INTERVAL 14 HOUR + INTERVAL 40 MINUTE),
  (1, '001 - MARIA GERENTE', 60.00, 'CREDITO',  0, '', '1 - THOR - TOSA',         '108000-9', '772001', 'TOSA AVULSO', CURDATE() + INTERVAL 9 HOUR + INTERVAL 50 MINUTE);

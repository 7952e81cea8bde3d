-- Demo of the unattended text-message passes: keywords with unread "pet" messages for the auto-reply
-- of mode "S" (one keyword hands out coupons), an automatic campaign and a loyalty enrolment over the
-- newest demo receipts (tasks 3 and 5 of the batch robot).
USE faunoradb4;

INSERT INTO smsPalavraChave (idsmsPalavraChave, palavraChave, RESPOSTA) VALUES
  (901, 'BANHO', 'FAUNORA: banho com 15% de desconto esta semana! Agende pelo app.'),
  (902, 'CUPOM', 'FAUNORA: seu cupom xxx.xxx.xxx-x vale R$ 10 em produtos.');

INSERT INTO cupons (cupom, idcampanha, enviado, Validade, VALOR, TIPO, TEXTO) VALUES
  ('SMS902-0001', 902, 0, CURDATE() + INTERVAL 30 DAY, 10.00, 'PRODUTO', 'R$ 10 em produtos'),
  ('SMS902-0002', 902, 0, CURDATE() + INTERVAL 30 DAY, 10.00, 'PRODUTO', 'R$ 10 em produtos'),
  ('SMS902-0003', 902, 0, CURDATE() + INTERVAL 30 DAY, 10.00, 'PRODUTO', 'R$ 10 em produtos'),
  ('VOLTA-0001', 903, 0, CURDATE() + INTERVAL 60 DAY, 15.00, 'SERVICO', 'R$ 15 em banho e tosa'),
  ('VOLTA-0002', 903, 0, CURDATE() + INTERVAL 60 DAY, 15.00, 'SERVICO', 'R$ 15 em banho e tosa'),
  ('VOLTA-0003', 903, 0, CURDATE() + INTERVAL 60 DAY, 15.00, 'SERVICO', 'R$ 15 em banho e tosa');

INSERT INTO smsRecebido (telefone, mensagem, data, lida) VALUES
  ('11987654321', 'pet banho', NOW() - INTERVAL 3 HOUR, 0),
  ('11987654321', 'pet cupom', NOW() - INTERVAL 2 HOUR, 0),
  ('11912345678', 'pet cupom', NOW() - INTERVAL 90 MINUTE, 0),
  ('11912345678', 'Pet Cupom de novo', NOW() - INTERVAL 1 HOUR, 0),
  ('11955554444', 'quero um banho', NOW() - INTERVAL 30 MINUTE, 0);

-- Only the newest receipts are still to be handled.
INSERT INTO campanhaAutomaticaConfig (idConfig, ultimoIdCupomFiscal) VALUES (1, 2380);
INSERT INTO campanhaAutomatica (idcampanhaAutomatica, descricao, idcampanhaCupom, intervaloDias, SMS, quantidade, ativo) VALUES
  (1, 'VOLTE SEMPRE', 903, 7, 'FAUNORA: obrigado pela compra! Volte com o cupom XXX.XXX.XXX-X|Valido por 60 dias', 500, 1);

INSERT INTO fidelidadeConfig (idConfig, ultimoIdCupomFiscal) VALUES (1, 2300);
INSERT INTO fidelidadeAdesao (cpf, codbarra, apelido, obetivoQtd, comprasRealizadas, dataAdesao, dataTermino, smsCompra) VALUES
  ('12345678909', '7891000100103', 'RACAO PREMIUM', 10, 3, CURDATE() - INTERVAL 60 DAY, CURDATE() + INTERVAL 120 DAY,
   'FAUNORA Super Fidelidade: voce levou WWWWWWWWWWWWWWW. Faltam YY para o premio!|Valido ate dd/mm/yyyy');

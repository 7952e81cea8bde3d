-- Demo grooming prices: the six bath services and a price of each for every dog and cat breed of the
-- demo (dearer for the bigger and long-haired breeds), Monday to Wednesday ten percent off.
USE faunoradb4;

INSERT INTO servicosDisponiveis (idServico, servico, nomeReduzido, servicoPrincipal) VALUES
  (1, 'BANHO', 'BA', 1),
  (2, 'BANHO + HIGIENICA', 'HI', 1),
  (3, 'BANHO + TOSA TOTAL', 'TO', 1),
  (4, 'BANHO + TOSA TESOURA', 'TE', 1),
  (5, 'BANHO + TOSA DA RACA', 'RA', 1),
  (6, 'BANHO + TOSA BEBE', 'BB', 1);

INSERT INTO tabelaPreco (idraca, idservico, PRECO, preco_promo, ativo)
SELECT idraca, idServico, preco, ROUND(preco * 0.9, 2), 1
FROM (SELECT r.idraca, s.idServico,
             (CASE WHEN r.raca IN ('GOLDEN RETRIEVER', 'LABRADOR', 'MAINE COON') THEN 70
                   WHEN r.raca IN ('SHIH TZU', 'LHASA APSO', 'PERSA', 'SPITZ ALEMAO') THEN 55
                   ELSE 45 END) + (s.idServico - 1) * 15 AS preco
      FROM pet_racas r JOIN servicosDisponiveis s
      WHERE r.tipo IN ('CACHORRO', 'GATO')) precos;

-- A breed whose prices are kept but no longer listed in the store's table.
UPDATE tabelaPreco t JOIN pet_racas r ON r.idraca = t.idraca SET t.ativo = 0 WHERE r.raca = 'BULDOGUE FRANCES';

-- Demo clinic records of store 1 (letter A): clients, their pets and weights, and the clinic staff
-- with their module rights. The passwords are hashed with this file's own salt row (interactive
-- cost): HELENA 9090 (every right), RAFAEL 8080 (clients, pets, history, items and prescriptions; not
-- the register nor the payment guide).
INSERT INTO CHAVE_SENHAS (ID, SAL, OPSLIMIT, MEMLIMIT) VALUES (1, '3b8e6f12a4c9d7e05f1a2b3c4d5e6f70', 2, 67108864);

INSERT INTO CADASTRO_VET (CODIGO, NOME, SENHA, ATIVO, APELIDO, CRMV, DATA_CADASTRO, FONE, CELULAR, EMAIL) VALUES
  (1, 'HELENA MARQUES DE SOUZA', '8d880df6e769e0391191707fe172aafa0da89638eac8946ba24e9ce78750e883', 'S', 'HELENA',
   'CRMV-SP 12345', '10/02/2021', '1133330001', '11987650001', 'helena@clinica.faunora.local'),
  (2, 'RAFAEL TEIXEIRA LIMA', 'c11cf5c86171655a0604b42ab5472fe14933510928d917a04b6d0a50052d6038', 'S', 'RAFAEL',
   'CRMV-SP 23456', '03/08/2023', '1133330002', '11987650002', 'rafael@clinica.faunora.local');

-- Flags in their fixed order (901 to 917).
INSERT INTO ACESSOS VALUES (1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1);
INSERT INTO ACESSOS VALUES (2, 1, 1, 0, 1, 1, 0, 1, 1, 0, 1, 1, 0, 0, 0, 0, 0, 0);

INSERT INTO CADASTRO_CLIENTE (CL_CODIGO, CL_NOME, CL_CPF, CL_RG, CL_ANIVERS, CL_SEXO, CL_DDD1, CL_FONE1, CL_DDD2, CL_FONE2,
                              CL_ENDER, CL_BAIRRO, CL_CIDADE, CL_UF, CL_CEP, CL_EMAIL, CL_ORIGEM, CL_AVISA_SMS, CL_OBS) VALUES
  (1, 'MARIANA COSTA', '12345678901', '123456789', '12/05/1985', 'F', '11', '987001122', '11', '33441122',
   'RUA DAS ACACIAS, 45', 'CENTRO', 'SAO PAULO', 'SP', '01010000', 'MARIANA@EXEMPLO.COM.BR', 'LOJA 1', 'S', NULL),
  (2, 'ROBERTO ALVES', '23456789012', '234567890', '03/11/1972', 'M', '11', '976003344', NULL, NULL,
   'AV. PAULISTA, 1000 AP 52', 'BELA VISTA', 'SAO PAULO', 'SP', '01310100', 'ROBERTO@EXEMPLO.COM.BR', 'LOJA 1', 'N',
   'PREFERE CONTATO PELA MANHA'),
  (3, 'JULIANA PEREIRA', '34567890123', NULL, '22/07/1990', 'F', '11', '965005566', NULL, NULL,
   'RUA VERGUEIRO, 300', 'LIBERDADE', 'SAO PAULO', 'SP', '01504000', NULL, 'LOJA 1', 'S', NULL);

INSERT INTO CADASTRO_PET (PET_CODIGO, CL_CODIGO, PET_NOME, PET_RACA, PET_COR, PET_NASCIMENTO, PET_PELAGEM, PET_SEXO,
                          PET_ESPECIE, PET_PESO, PET_VIVO, PET_CASTRADO, PET_PEDIGREE, PET_NAMORAR, PET_CHIP, PET_RACAO,
                          PET_OBS) VALUES
  (1, 1, 'THOR', 'GOLDEN RETRIEVER', 'DOURADO', '10/01/2019', 'L', 'M', 'C', '32,5', 'S', 'S', 'S', 'N',
   '985112003344556', 'PREMIUM ADULTO', 'ALERGIA A FRANGO'),
  (2, 1, 'MEL', 'SHIH TZU', 'BRANCO E MEL', '05/06/2021', 'L', 'F', 'C', '5,8', 'S', 'S', 'N', 'N', NULL, 'SUPER PREMIUM', NULL),
  (3, 2, 'BIDU', 'SRD', 'PRETO', '15/03/2017', 'C', 'M', 'C', '12', 'S', 'N', 'N', 'N', NULL, NULL, NULL),
  (4, 3, 'NINA', 'SIAMES', 'CREME', '01/09/2020', 'C', 'F', 'F', '4,2', 'S', 'S', 'N', 'N', NULL, 'CASTRADOS', NULL);

INSERT INTO CADASTRO_PESO (PET_CODIGO, PET_PESO, DATA) VALUES
  (1, '30', date('now', '-200 day')),
  (1, '31,8', date('now', '-90 day')),
  (1, '32,5', date('now', '-20 day')),
  (2, '5,8', date('now', '-60 day')),
  (3, '12', date('now', '-300 day')),
  (4, '4,2', date('now', '-45 day'));

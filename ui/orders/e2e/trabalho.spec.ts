import { expect, test, type Page } from '@playwright/test';
import { criarOrdem, diaDaLoja, entrar, novaLoja, perderPrimeiraResposta, sql, type Loja } from '../../e2e/loja';

async function novaPeca(loja: Loja, nome: string, estoque: number, preco: number): Promise<string> {
  const { data, error } = await loja.api
    .from('pecas')
    .insert({ nome, sku: nome.slice(0, 3).toUpperCase(), tipo: 'peca', estoque, preco } as never)
    .select('id')
    .single();
  if (error) throw new Error(error.message);
  return (data as { id: string }).id;
}

const movimentos = (pecaId: string) =>
  sql(`select string_agg(tipo || ':' || quantidade, ',' order by criado_em) from estoque_movimentos where peca_id = :'p'`, {
    p: pecaId,
  });

const secao = (page: Page, nome: string) => page.getByRole('region', { name: nome, exact: true });

test('services: catalogue name takes its id and price, other spellings are free text, bad prices are refused', async ({ page }) => {
  const loja = await novaLoja();
  const { error } = await loja.api.from('servicos_catalogo').insert({ nome: 'Troca de tela', preco_padrao: 250 } as never);
  if (error) throw new Error(error.message);
  const os = await criarOrdem(loja);
  await entrar(page, loja, `/os/${os.id}`);
  const servicos = secao(page, 'Serviços');
  const descricao = servicos.getByLabel('Serviço');
  const valor = servicos.getByLabel('Valor');
  const lancar = servicos.getByRole('button', { name: 'Lançar' });
  await expect(servicos).toContainText('Nenhum serviço lançado.');

  await descricao.fill('Troca de tela');
  await expect(valor).toHaveValue('250,00');
  await lancar.click();
  await expect(servicos.getByRole('button', { name: 'Remover Troca de tela', exact: true })).toBeVisible();
  await expect(descricao).toHaveValue('');

  await descricao.fill('troca de tela');
  await valor.fill('12,50');
  await lancar.click();
  await expect(servicos.getByRole('button', { name: 'Remover troca de tela', exact: true })).toBeVisible();

  await descricao.fill('Limpeza');
  await lancar.click();
  await expect(servicos.getByRole('button', { name: 'Remover Limpeza' })).toBeVisible();
  await expect(servicos).toContainText(/Total em serviços\s*R\$\s262,50/);
  await expect(page.getByTestId('valor-total')).toHaveText(/262,50/);

  for (const errado of ['abc', '-1', '10000000']) {
    await descricao.fill('Diagnóstico');
    await valor.fill(errado);
    await lancar.click();
    await expect(page.getByRole('alert')).toContainText('Informe a descrição e um valor válido');
    await expect(descricao).toHaveValue('Diagnóstico');
    await expect(valor).toHaveValue(errado);
  }

  expect(
    sql(
      `select string_agg(descricao || '|' || preco || '|' || (servico_id is not null), ',' order by criado_em)
         from ordem_servicos where ordem_id = :'o'`,
      { o: os.id },
    ),
  ).toBe('Troca de tela|250.00|true,troca de tela|12.50|false,Limpeza|0.00|false');

  await servicos.getByRole('button', { name: 'Remover Limpeza' }).click();
  await expect(servicos.getByRole('button', { name: 'Remover Limpeza' })).toBeHidden();
  await expect(page.getByTestId('valor-total')).toHaveText(/262,50/);
});

test('parts: launching above stock warns and goes negative, removal returns it, a deleted part keeps its line', async ({ page }) => {
  const loja = await novaLoja();
  const bateria = await novaPeca(loja, 'Bateria A10', 1, 80);
  const conector = await novaPeca(loja, 'Conector USB-C', 5, 30);
  const os = await criarOrdem(loja);
  await entrar(page, loja, `/os/${os.id}`);
  const pecas = secao(page, 'Peças');
  const peca = pecas.getByLabel('Peça', { exact: true });
  await expect(pecas).toContainText('Nenhuma peça lançada.');
  await expect(peca.locator('option')).toHaveText(['Escolha…', /Bateria A10 — R\$\s80,00 \(1 em estoque\)/, /Conector USB-C/]);

  await peca.selectOption({ index: 1 });
  await pecas.getByLabel('Qtd.').fill('3');
  await expect(pecas).toContainText('O estoque de Bateria A10 tem 1 unidade(s); lançar 3 deixa o saldo negativo.');
  await pecas.getByRole('button', { name: 'Lançar' }).click();
  await expect(pecas).toContainText(/3 × R\$\s80,00/);
  await expect(peca.locator('option', { hasText: 'Bateria A10' })).toHaveText(/\(-2 em estoque\)/);
  await expect(pecas.getByLabel('Qtd.')).toHaveValue('1');
  await expect(page.getByTestId('valor-total')).toHaveText(/240,00/);
  expect(movimentos(bateria)).toBe('entrada:1,uso_os:-3');

  await pecas.getByRole('button', { name: 'Remover Bateria A10' }).click();
  await expect(peca.locator('option', { hasText: 'Bateria A10' })).toHaveText(/\(1 em estoque\)/);
  await expect(pecas).toContainText('Nenhuma peça lançada.');
  expect(movimentos(bateria)).toBe('entrada:1,uso_os:-3,devolucao_os:3');

  // a bad quantity is refused and kept
  await peca.selectOption({ index: 2 });
  for (const [qtd, mensagem] of [
    ['0', 'A quantidade tem que ser pelo menos 1'],
    ['2,5', 'A quantidade tem que ser um número inteiro até 9999'],
  ]) {
    await pecas.getByLabel('Qtd.').fill(qtd!);
    await pecas.getByRole('button', { name: 'Lançar' }).click();
    await expect(page.getByRole('alert')).toContainText(mensagem!);
    await expect(pecas.getByLabel('Qtd.')).toHaveValue(qtd!);
  }
  await pecas.getByLabel('Qtd.').fill('2');
  await pecas.getByRole('button', { name: 'Lançar' }).click();
  await expect(pecas).toContainText(/2 × R\$\s30,00/);

  sql(`delete from pecas where id = :'p'`, { p: conector });
  await page.reload();
  await expect(pecas.getByRole('listitem')).toHaveText([/Peça removida do catálogo\s*2 × R\$\s30,00\s*R\$\s60,00/]);
  await expect(pecas.getByRole('button', { name: 'Remover peça' })).toBeVisible();
});

test('a launch whose answer was lost, pressed again, adds one line and one movement', async ({ page }) => {
  const loja = await novaLoja();
  const tela = await novaPeca(loja, 'Tela A10', 4, 200);
  const os = await criarOrdem(loja);
  await entrar(page, loja, `/os/${os.id}`);
  const pecas = secao(page, 'Peças');
  await pecas.getByLabel('Peça', { exact: true }).selectOption({ index: 1 });

  await perderPrimeiraResposta(page, '**/rest/v1/ordem_pecas*');
  await pecas.getByRole('button', { name: 'Lançar' }).click();
  await expect(page.getByRole('alert')).toContainText('Sem conexão com o servidor');
  expect(sql(`select count(*) from ordem_pecas where ordem_id = :'o'`, { o: os.id })).toBe('1');

  await pecas.getByRole('button', { name: 'Lançar' }).click();
  await expect(pecas).toContainText(/1 × R\$\s200,00/);
  await expect(page.getByRole('alert')).toBeHidden();
  expect(sql(`select count(*) from ordem_pecas where ordem_id = :'o'`, { o: os.id })).toBe('1');
  expect(movimentos(tela)).toBe('entrada:4,uso_os:-1');
});

test('supplier orders: late, arrived, and an arrival toggled twice is cleared', async ({ page }) => {
  const loja = await novaLoja();
  const os = await criarOrdem(loja);
  await entrar(page, loja, `/os/${os.id}`);
  const encomendas = secao(page, 'Peças encomendadas');
  await expect(encomendas).toContainText('Nada encomendado para esta OS.');

  await encomendas.getByRole('button', { name: 'Registrar peça encomendada' }).click();
  await encomendas.getByLabel('O que foi encomendado').fill('Tela Galaxy A54 original');
  await encomendas.getByLabel('Fornecedor').fill('Distribuidora Sul');
  await encomendas.getByLabel('Custo').fill('15000');
  await encomendas.getByRole('button', { name: 'Cancelar' }).click();
  await encomendas.getByRole('button', { name: 'Registrar peça encomendada' }).click();
  await expect(encomendas.getByLabel('O que foi encomendado')).toHaveValue('Tela Galaxy A54 original');
  await encomendas.getByRole('button', { name: 'Gravar encomenda' }).click();
  await expect(encomendas).toContainText('Distribuidora Sul · sem prazo combinado');
  await expect(encomendas).toContainText(/R\$\s150,00/);

  sql(`update ordem_encomendas set previsao = :'ontem' where ordem_id = :'o'`, { o: os.id, ontem: diaDaLoja(new Date(), -1) });
  await page.reload();
  const atrasada = encomendas.getByText(/prometida para .* · atrasada/);
  await expect(atrasada).toHaveClass(/text-erro/);

  await encomendas.getByRole('button', { name: 'Marcar que chegou' }).click();
  await expect(encomendas).toContainText(/Distribuidora Sul · chegou em \d\d\/\d\d\/\d{4}/);
  await expect(encomendas.getByText('Tela Galaxy A54 original')).toHaveClass(/line-through/);
  await encomendas.getByRole('button', { name: 'Marcar como não chegada' }).click();
  await expect(atrasada).toBeVisible();
  expect(sql(`select chegou_em is null from ordem_encomendas where ordem_id = :'o'`, { o: os.id })).toBe('t');

  await encomendas.getByRole('button', { name: 'Remover Tela Galaxy A54 original' }).click();
  await expect(encomendas).toContainText('Nada encomendado para esta OS.');
  // the order's values never counted it
  await expect(page.getByTestId('valor-total')).toHaveText(/0,00/);
});

test('checklist: a state is written as soon as it is chosen; an order without one says so', async ({ page }) => {
  const loja = await novaLoja();
  const os = await criarOrdem(loja, { checklist: [{ item: 'tela' }, { item: 'câmera frontal', estado: 'ok' }] });
  await entrar(page, loja, `/os/${os.id}`);
  const checklist = secao(page, 'Checklist de entrada');
  const tela = checklist.getByLabel('Estado de tela');
  await expect(tela).toHaveValue('nao_testado');
  await expect(checklist.getByLabel('Estado de câmera frontal')).toHaveClass(/text-ok/);
  await tela.selectOption('avariado');
  await expect(tela).toHaveClass(/text-erro/);
  expect(sql(`select string_agg(estado, ',' order by ordenacao) from ordem_checklist where ordem_id = :'o'`, { o: os.id })).toBe(
    'avariado,ok',
  );

  const semChecklist = await criarOrdem(loja);
  await page.goto(`/#/os/${semChecklist.id}`);
  await expect(checklist).toContainText('Esta OS foi aberta sem checklist.');
});

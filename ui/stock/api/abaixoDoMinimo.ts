import { backend } from '../../core/backend';
import { lerEmPaginas } from '../../core/paginas';
import { filtrarAbaixoDoMinimo, type ItemAbaixo } from '../regras/estoque';

/** Active items at or under their minimum, lowest balance first (the dashboard's low-stock list). */
export async function itensAbaixoDoMinimo(): Promise<ItemAbaixo[]> {
  const linhas = await lerEmPaginas((de, ate) =>
    backend.from('pecas').select('id, nome, sku, estoque, estoque_minimo').eq('ativo', true).order('id').range(de, ate),
  );
  return filtrarAbaixoDoMinimo(linhas);
}
